// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <deque>

class QLabel;
class QWidget;

// The one object through which the player hears what the clock says. A message is shown
// as a notification, the role a screen reader speaks when it appears, whichever of the
// program's windows is active and without taking the focus. Each message is a new
// notification: a reader that asks for its text a moment later, or that keeps the texts it
// has read, still finds the message it was told of. A fallen flag is spoken whole before
// the next message, which waits for it.
class Announcer : public QObject
{
    Q_OBJECT

public:
    enum class Kind { Ordinary, Flag };

    // How long a flag's words keep the next message waiting: enough to say "Tempo!".
    static constexpr int FlagHoldMilliseconds = 1500;

    // The notifications live in `host`, zero-sized, and draw nothing.
    explicit Announcer(QWidget *host);

    // The notification that holds the last message, if any.
    QLabel *lastNotification() const;

    // Messages are announced only while an assistive technology listens. Platforms with no
    // accessibility bridge (the offscreen one the widget tests run on) can ask for them all
    // the same.
    void announce(const QString &message, Kind kind = Kind::Ordinary);
    static void setAlwaysAnnounce(bool always);

private:
    void present(const QString &message);
    void releaseWaiting();

    static bool s_alwaysAnnounce;
    QWidget *m_host;
    // The last few: a reader has long read a message before its notification goes.
    static constexpr std::size_t Kept = 4;
    std::deque<QLabel *> m_notifications;
    QTimer m_flagHold;
    QStringList m_waiting;
};
