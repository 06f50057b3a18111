// SPDX-License-Identifier: GPL-3.0-or-later
#include "messageboxresponder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace {

// OK shares the return after the switch, so a value outside the three names also gives the Ok
// button.
QMessageBox::StandardButton standardButton(ScenarioStep::Answer answer)
{
    switch (answer) {
    case ScenarioStep::Answer::Yes:
        return QMessageBox::Yes;
    case ScenarioStep::Answer::No:
        return QMessageBox::No;
    case ScenarioStep::Answer::OK:
        break;
    }
    return QMessageBox::Ok;
}

// Lists the labels for the failure message. The ampersand that marks a shortcut is dropped from a
// copy of the text, so "&Yes" reads "Yes" and the button keeps its own.
QString buttonNames(const QMessageBox *box)
{
    QStringList names;
    for (QAbstractButton *button : box->buttons())
        names.append(QStringLiteral("\"%1\"").arg(button->text().remove(QLatin1Char('&'))));
    return names.join(QStringLiteral(", "));
}

// The button a user's Escape (or the box's own close) gives: the escape button, else No,
// Cancel or OK.
QAbstractButton *escapeButton(QMessageBox *box)
{
    if (QAbstractButton *button = box->escapeButton())
        return button;
    for (QMessageBox::StandardButton which :
         {QMessageBox::No, QMessageBox::Cancel, QMessageBox::Ok}) {
        if (QAbstractButton *button = box->button(which))
            return button;
    }
    // Reached when the box has none of the usual buttons. The result is null only for a box with
    // no buttons at all, and the caller must handle that.
    const QList<QAbstractButton *> buttons = box->buttons();
    return buttons.isEmpty() ? nullptr : buttons.back();
}

} // namespace

QString MessageBoxResponder::answerName(ScenarioStep::Answer answer)
{
    switch (answer) {
    case ScenarioStep::Answer::Yes:
        return QStringLiteral("Yes");
    case ScenarioStep::Answer::No:
        return QStringLiteral("No");
    case ScenarioStep::Answer::OK:
        break;
    }
    return QStringLiteral("OK");
}

std::optional<MessageBoxResponder::PendingAnswer> MessageBoxResponder::firstPendingAnswer() const
{
    if (m_answers.empty())
        return std::nullopt;
    return m_answers.front();
}

MessageBoxResponder::MessageBoxResponder()
{
    // A filter on the application object sees the events of every widget, so boxes need no
    // registration. The QApplication must exist before this object and outlive it.
    qApp->installEventFilter(this);
}

MessageBoxResponder::~MessageBoxResponder()
{
    qApp->removeEventFilter(this);
}

QString MessageBoxResponder::takeFailure()
{
    // The swap empties m_failure, which lets respond() record the next problem.
    QString failure;
    failure.swap(m_failure);
    return failure;
}

bool MessageBoxResponder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        if (auto *box = qobject_cast<QMessageBox *>(watched)) {
            m_title = box->windowTitle();
            m_prompt = box->text();
            // The box is shown but its event loop has not started: answer from inside it.
            QPointer<QMessageBox> guarded(box);
            // The box may be destroyed or hidden before the timer fires. The guarded pointer then
            // reads null or the visibility test fails, and no queued answer is used up.
            QTimer::singleShot(0, this, [this, guarded] {
                if (guarded && guarded->isVisible())
                    respond(guarded);
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

void MessageBoxResponder::respond(QMessageBox *box)
{
    QString problem;
    QAbstractButton *button = nullptr;
    if (m_answers.empty()) {
        problem = QStringLiteral("none given");
    } else {
        const ScenarioStep::Answer answer = m_answers.front().answer;
        // The answer is spent even when the box lacks its button. With Yes queued for a box that
        // has only OK, Yes is removed, button stays null, and the box is closed through
        // escapeButton() with a failure recorded.
        m_answers.pop_front();
        button = box->button(standardButton(answer));
        if (!button)
            problem = QStringLiteral("the answer %1, which is none of its buttons")
                          .arg(answerName(answer));
    }
    if (!problem.isEmpty()) {
        button = escapeButton(box);
        // Later problems don't overwrite the first one until takeFailure() has collected it.
        if (m_failure.isEmpty())
            m_failure = QStringLiteral("expected an answer for the message box \"%1\" (\"%2\", "
                                       "buttons %3), found %4; it was closed with its escape "
                                       "button")
                            .arg(box->windowTitle(), box->text(), buttonNames(box), problem);
    }
    if (button)
        button->click();
    else
        box->reject();
}
