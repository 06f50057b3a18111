// SPDX-License-Identifier: GPL-3.0-or-later
#include "checkedsession.h"

#include "scenarioparser.h"
#include "scenariorunner.h"

#include "app/qt/velantoapp.h"
#include "platform/qt/systemlocale.h"

#include <QCoreApplication>

// Runs the program on a clock that moves only when told to and puts it through one scenario step
// at a time. The constructor starts the program before the runner and the checker take hold of it.
// play() then passes a line through parser, runner and checker and stops at the first failure, an
// empty string meaning success.
CheckedSession::CheckedSession()
    : m_app(std::make_unique<VelantoApp>(m_clock, VelantoApp::TickSource::Manual,
                                         systemLocaleConventions()))
{
    m_app->start();
    m_runner = std::make_unique<ScenarioRunner>(m_app->program(), m_clock, m_responder);
    m_checker = std::make_unique<SessionChecker>(m_app->program(), m_clock);
}

CheckedSession::~CheckedSession()
{
    // The checker and the runner were built on the program inside m_app, so they go before it.
    m_checker.reset();
    m_runner.reset();
    // Windows unloaded by the last step go now, the others with the program.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_app.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

ClockProgram &CheckedSession::app()
{
    return m_app->program();
}

bool CheckedSession::isRunning() const
{
    return m_app->program().isRunning();
}

QString CheckedSession::begin()
{
    // Events left over from start-up are handled first, so the checker sees a settled program.
    QCoreApplication::processEvents();
    return m_checker->begin();
}

QString CheckedSession::play(const QString &line)
{
    ++m_steps;
    ScenarioParser::Error error;
    std::optional<Scenario> scenario
        = ScenarioParser::parseText(QStringLiteral("session"), line.toUtf8(), &error);
    if (!scenario || scenario->steps.size() != 1)
        return QStringLiteral("not a valid step: %1").arg(error.message);
    ScenarioStep &step = scenario->steps.front();
    // Each line is parsed as a text of its own, so the session's count replaces the parser's line
    // number and messages name the right step.
    step.line = m_steps;
    if (QString failure = m_runner->play(step); !failure.isEmpty())
        return failure;
    // An answer is given just before the click that raises its box: one still waiting after
    // any other step means the box did not show.
    if (step.verb != ScenarioStep::Verb::Answer) {
        if (const auto pending = m_responder.firstPendingAnswer())
            return QStringLiteral("expected a message box to take the answer %1 given at step "
                                  "%2, found none shown")
                .arg(MessageBoxResponder::answerName(pending->answer))
                .arg(pending->line);
    }
    return m_checker->afterStep(step);
}
