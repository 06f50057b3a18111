// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scenariostep.h"

#include <QObject>
#include <QString>

#include <deque>
#include <optional>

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

    // The answer of the step at `line`, for the next box that shows.
    void queueAnswer(ScenarioStep::Answer answer, int line) { m_answers.push_back({answer, line}); }

    // An answer no box has taken yet: its step's line and what it was.
    struct PendingAnswer
    {
        ScenarioStep::Answer answer;
        int line;
    };
    std::optional<PendingAnswer> firstPendingAnswer() const;
    static QString answerName(ScenarioStep::Answer answer);

    const QString &lastTitle() const { return m_title; }
    const QString &lastPrompt() const { return m_prompt; }

    // The first box that went wrong since the last call, with what was wrong.
    QString takeFailure();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void respond(QMessageBox *box);

    std::deque<PendingAnswer> m_answers;
    QString m_title;
    QString m_prompt;
    QString m_failure;
};
