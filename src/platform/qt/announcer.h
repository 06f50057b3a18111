// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/speechqueue.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>

class QLabel;
class QWidget;

// The one object through which the player hears what the clock says. A message is shown
// as a notification, the role a screen reader speaks when it appears, whichever of the
// program's windows is active and without taking the focus. Each message is a new
// notification: a reader that asks for its text a moment later, or that keeps the texts it
// has read, still finds the message it was told of. When each message is shown is the
// speech queue's rule; the timer only wakes it.
class Announcer : public QObject
{
    Q_OBJECT

public:
    // Messages are announced only while an assistive technology listens, or always:
    // platforms with no accessibility bridge (the offscreen one the widget tests run on)
    // can ask for them all the same.
    enum class Announcing { WhenListening, Always };

    // The notifications live in `host`, zero-sized, and draw nothing.
    explicit Announcer(QWidget *host, Announcing announcing = Announcing::WhenListening);

    // The notification that holds the last message, if any.
    QLabel *lastNotification() const;

    bool listening() const;
    void announce(const QString &message, SpeechKind kind = SpeechKind::Status);

    // The player pressed a key.
    void keyPressed();
    // The main window got the focus, or a screen reader has just started on it while it has
    // the focus: the orientation sentence follows, after the reader has said the window;
    // `sentence` is asked for when it is said. The two coming together give one sentence.
    void tellOrientation(std::function<QString()> sentence);

    // A message is waiting for the one before it to be said.
    bool isHolding() const { return m_queue.isHolding(now()); }

Q_SIGNALS:
    // The orientation sentence is on its way to a listening reader.
    void orientationComing();

private:
    std::int64_t now() const { return m_elapsed.elapsed(); }
    void present(const std::vector<SpeechMessage> &messages);
    void present(const QString &message);
    void wake();
    void rearm();

    QWidget *m_host;
    Announcing m_announcing;
    // The last few: a reader has long read a message before its notification goes.
    static constexpr std::size_t Kept = 4;
    std::deque<QLabel *> m_notifications;
    SpeechQueue m_queue;
    QElapsedTimer m_elapsed;
    QTimer m_wake;
    std::function<QString()> m_orientationSentence;
};
