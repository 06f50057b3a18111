// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scenariostep.h"

#include <QObject>
#include <QString>

#include <deque>

class QMessageBox;

// Answers the program's message boxes as the user whose answers the scenario gave: every
// box that shows is recorded (MsgBox.Title, MsgBox.Prompt) and, once its own event loop
// runs, its button for the next queued answer is clicked. A box nobody answered, or that
// lacks the answer's button, is closed by its escape button so the program goes on, and
// the step that raised it fails.
class MessageBoxResponder : public QObject
{
    Q_OBJECT

public:
    MessageBoxResponder();
    ~MessageBoxResponder() override;

    void queueAnswer(ScenarioStep::Answer answer) { m_answers.push_back(answer); }

    const QString &lastTitle() const { return m_title; }
    const QString &lastPrompt() const { return m_prompt; }

    // The first box that went wrong since the last call, with what was wrong.
    QString takeFailure();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void respond(QMessageBox *box);

    std::deque<ScenarioStep::Answer> m_answers;
    QString m_title;
    QString m_prompt;
    QString m_failure;
};
