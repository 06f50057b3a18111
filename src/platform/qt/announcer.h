// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <array>

class QLabel;
class QWidget;

// The one object through which the player hears what the clock says. A message is shown
// as a notification, the role a screen reader speaks when it appears, whichever of the
// program's windows is active and without taking the focus. Each message has a
// notification of its own, so a reader that asks for the text a moment later still finds
// it; a fallen flag is spoken whole before the next message, which waits for it.
class Announcer : public QObject
{
    Q_OBJECT

public:
    enum class Kind { Ordinary, Flag };

    // How long a flag's words keep the next message waiting: enough to say "Tempo!".
    static constexpr int FlagHoldMilliseconds = 1500;

    // The notifications live in `host`, zero-sized, and draw nothing.
    explicit Announcer(QWidget *host);

    void announce(const QString &message, Kind kind = Kind::Ordinary);

private:
    void present(const QString &message);
    void releaseWaiting();

    // A handful in turn: the reader has long read one before it is used again.
    std::array<QLabel *, 4> m_notifications {};
    std::size_t m_next = 0;
    QTimer m_flagHold;
    QStringList m_waiting;
};
