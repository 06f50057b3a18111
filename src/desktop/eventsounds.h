// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QThread>

#include <memory>

// Plays the desktop's own event sounds (the freedesktop sound theme, through libcanberra)
// on a thread of its own: connecting to the sound server, finding the theme and decoding
// the file never hold up the keys or the faces. Where there is no sound server, no device
// or no theme, the clock stays silent and says so once on standard error.
class EventSounds : public QObject
{
    Q_OBJECT

public:
    enum class Sound { LowTime, Flag };

    explicit EventSounds(QObject *parent = nullptr);
    ~EventSounds() override;

    // Asks for the sound and returns at once.
    void play(Sound sound);

private:
    class Player;
    // Left running at the end if a sound server that took the connection never answers.
    QThread *m_thread = nullptr;
    Player *m_player = nullptr;
};
