// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
// has read, still finds the message it was told of.
//
// A screen reader speaks a notification at once, cutting whatever it was saying. So every
// message is heard whole and in order: each one keeps the next waiting for as long as it
// takes to say (a fallen flag at least FlagHoldMilliseconds). A key the player presses
// ends the wait (a flag's aside), since the reader stops its speech to echo the key; the
// warnings and the orientation sentence, which nobody asked for, are left out then, never
// in a key's way.
class Announcer : public QObject
{
    Q_OBJECT

public:
    enum class Kind { Ordinary, Flag, Warning, Orientation };

    // How long a flag's words keep the next message waiting: enough to say "Tempo!".
    static constexpr int FlagHoldMilliseconds = 1500;
    // How long after the main window gets the focus the orientation sentence comes: the
    // screen reader first says the window it has moved to.
    static constexpr int OrientationDelayMilliseconds = 1200;

    // The notifications live in `host`, zero-sized, and draw nothing.
    explicit Announcer(QWidget *host);

    // The notification that holds the last message, if any.
    QLabel *lastNotification() const;

    // Messages are announced only while an assistive technology listens. Platforms with no
    // accessibility bridge (the offscreen one the widget tests run on) can ask for them all
    // the same.
    static bool listening();
    void announce(const QString &message, Kind kind = Kind::Ordinary);
    static void setAlwaysAnnounce(bool always);

    // The player pressed a key.
    void keyPressed();
    // The main window got the focus, or a screen reader has just started on it while it has
    // the focus: the orientation sentence follows, after the reader has said the window;
    // `sentence` is asked for when it is said. The two coming together give one sentence.
    void tellOrientation(std::function<QString()> sentence);

    // A message is waiting for the one before it to be said.
    bool isHolding() const { return m_hold.isActive(); }

Q_SIGNALS:
    // The orientation sentence is on its way to a listening reader.
    void orientationComing();

private:
    struct Waiting
    {
        QString message;
        Kind kind;
    };

    void present(const QString &message);
    void presentNext();
    void dropUnasked();

    static bool s_alwaysAnnounce;
    QWidget *m_host;
    // The last few: a reader has long read a message before its notification goes.
    static constexpr std::size_t Kept = 4;
    std::deque<QLabel *> m_notifications;
    QTimer m_hold;
    Kind m_holdKind = Kind::Ordinary;
    std::deque<Waiting> m_waiting;
    QTimer m_orientation;
    std::function<QString()> m_orientationSentence;
};
