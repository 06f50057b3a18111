// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QObject>
#include <QString>

#include <deque>
#include <optional>

class GameList;
class QFileDialog;

// Answers the program's file dialogs and lists of games as the user whose choices the
// scenario gave: the next file dialog that shows (open or save) takes the next `choose`, a
// file relative to the scenario's folder or its Cancel button, and the next list of games
// takes the next `pick`. A save dialog given a file that exists overwrites it, as a user who
// confirms does. A dialog or a list that shows with no choice given, or whose choice it
// cannot take, is cancelled so the program goes on, and the step that raised it fails.
class ChoiceResponder : public QObject
{
    Q_OBJECT

public:
    ChoiceResponder();
    ~ChoiceResponder() override;

    // Where the files named by `choose` are found.
    void setFolder(const QDir &folder) { m_folder = folder; }

    // An empty path is the Cancel button.
    void queueFile(const QString &path, int line) { m_files.push_back({path, 0, line}); }
    void queuePick(int entry, int line) { m_picks.push_back({QString(), entry, line}); }

    // A choice no dialog or list has taken yet: its step's line and how it was written.
    struct Pending
    {
        int line;
        QString written;
    };
    std::optional<Pending> firstPending() const;

    // The first dialog or list that went wrong since the last call, with what was wrong.
    QString takeFailure();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Choice
    {
        QString path;
        int entry;
        int line;
    };

    void respond(QFileDialog *dialog);
    void respond(GameList *list);
    void fail(const QString &failure);

    QDir m_folder;
    std::deque<Choice> m_files;
    std::deque<Choice> m_picks;
    QString m_failure;
};
