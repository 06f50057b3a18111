// SPDX-License-Identifier: GPL-3.0-or-later
#include "choiceresponder.h"

#include "record/qt/gamelist.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

// Watches every event of the application for a file dialog or a list of games being shown and
// answers it from two queues filled beforehand, one of file choices and one of picks. The filter
// only schedules the answer; respond() gives it once the event loop turns. What goes wrong is kept
// as text for takeFailure(), while the window is cancelled so that its loop can end.
ChoiceResponder::ChoiceResponder() : m_folder(QDir::current())
{
    qApp->installEventFilter(this);
}

ChoiceResponder::~ChoiceResponder()
{
    qApp->removeEventFilter(this);
}

// Comparing the two fronts is enough as long as choices are queued in step order, since each queue
// is then sorted by line.
std::optional<ChoiceResponder::Pending> ChoiceResponder::firstPending() const
{
    std::optional<Pending> first;
    auto consider = [&first](const Choice &choice, const QString &written) {
        if (!first || choice.line < first->line)
            first = Pending {choice.line, written};
    };
    if (!m_files.empty())
        consider(m_files.front(),
                 m_files.front().path.isEmpty()
                     ? QStringLiteral("choose Cancel")
                     : QStringLiteral("choose \"%1\"").arg(m_files.front().path));
    if (!m_picks.empty())
        consider(m_picks.front(), QStringLiteral("pick %1").arg(m_picks.front().entry));
    return first;
}

QString ChoiceResponder::takeFailure()
{
    QString failure;
    // Swapping with an empty string clears the stored failure, so it is reported once.
    failure.swap(m_failure);
    return failure;
}

void ChoiceResponder::fail(const QString &failure)
{
    // The first failure wins: later ones often follow from it, and they are dropped until it is
    // taken.
    if (m_failure.isEmpty())
        m_failure = failure;
}

bool ChoiceResponder::eventFilter(QObject *watched, QEvent *event)
{
    // Shown, but its event loop has not started: answered from inside it.
    const auto answerLater = [this](auto *window) {
        // The window may be deleted before the timer fires; the guarded pointer then turns null.
        // One that was hidden meanwhile takes no choice from the queue.
        QPointer guarded(window);
        QTimer::singleShot(0, this, [this, guarded] {
            if (guarded && guarded->isVisible())
                respond(guarded.data());
        });
    };
    if (event->type() == QEvent::Show) {
        if (auto *dialog = qobject_cast<QFileDialog *>(watched))
            answerLater(dialog);
        else if (auto *list = qobject_cast<GameList *>(watched))
            answerLater(list);
    }
    return QObject::eventFilter(watched, event);
}

void ChoiceResponder::respond(QFileDialog *dialog)
{
    const QString kind = dialog->acceptMode() == QFileDialog::AcceptSave
        ? QStringLiteral("save dialog")
        : QStringLiteral("open dialog");
    if (m_files.empty()) {
        fail(QStringLiteral("expected a choose step for the %1 \"%2\", found none given; it was "
                            "cancelled")
                 .arg(kind, dialog->windowTitle()));
        dialog->reject();
        return;
    }
    // Copied before the pop, which destroys the queue's element. The choice is used up even when
    // it turns out to be unusable.
    const Choice choice = m_files.front();
    m_files.pop_front();
    if (choice.path.isEmpty()) {
        dialog->reject();
        return;
    }
    const QString path = QFileInfo(m_folder, choice.path).absoluteFilePath();
    if (dialog->acceptMode() == QFileDialog::AcceptOpen && !QFileInfo(path).isFile()) {
        fail(QStringLiteral("expected the file \"%1\" (line %2) to open in the %3 \"%4\", found "
                            "no such file; it was cancelled")
                 .arg(choice.path)
                 .arg(choice.line)
                 .arg(kind, dialog->windowTitle()));
        dialog->reject();
        return;
    }
    // Accepting a folder would make the dialog enter it instead of closing, so this is caught
    // beforehand with a clearer message.
    if (dialog->acceptMode() == QFileDialog::AcceptSave && QFileInfo(path).isDir()) {
        fail(QStringLiteral("expected a file to save as in the %1 \"%2\", found \"%3\" (line %4) "
                            "a folder; it was cancelled")
                 .arg(kind, dialog->windowTitle(), choice.path)
                 .arg(choice.line));
        dialog->reject();
        return;
    }
    // The user's confirmation that a file that exists is to be replaced.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    // The selection must be set before accept() reads it. QFileDialog declares accept() protected,
    // hence the cast to QDialog; the call is virtual, so the file dialog's own version still runs.
    dialog->selectFile(path);
    // Its OK button: the dialog's own checks run, as for a user's click.
    static_cast<QDialog *>(dialog)->accept();
    // A dialog that refused the file would keep its event loop, and the step waiting on it, going
    // for ever.
    if (dialog->isVisible()) {
        fail(QStringLiteral("expected the %1 \"%2\" to take \"%3\" (line %4), found it still "
                            "open; it was cancelled")
                 .arg(kind, dialog->windowTitle(), choice.path)
                 .arg(choice.line));
        dialog->reject();
    }
}

void ChoiceResponder::respond(GameList *list)
{
    if (m_picks.empty()) {
        fail(QStringLiteral("expected a pick step for the list \"%1\" of %2 entries, found none "
                            "given; it was cancelled")
                 .arg(list->windowTitle())
                 .arg(list->count()));
        list->reject();
        return;
    }
    const Choice choice = m_picks.front();
    m_picks.pop_front();
    // Scenario entries count from 1 and the list from 0: with five entries, 1 to 5 are accepted
    // and entry 3 becomes pick(2).
    if (choice.entry < 1 || choice.entry > list->count()) {
        fail(QStringLiteral("expected entry %1 (line %2) in the list \"%3\", found %4 entries; it "
                            "was cancelled")
                 .arg(choice.entry)
                 .arg(choice.line)
                 .arg(list->windowTitle())
                 .arg(list->count()));
        list->reject();
        return;
    }
    list->pick(choice.entry - 1);
}
