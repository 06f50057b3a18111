// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

// What the clock says, by why it says it: a status the faces' window shows, a fallen flag,
// a low-time warning, where the game stands (told unasked when the window gets the focus),
// and the times a player asked for.
enum class SpeechKind { Status, Flag, Warning, Orientation, Times };

struct SpeechMessage
{
    std::string text;
    SpeechKind kind = SpeechKind::Status;

    friend bool operator==(const SpeechMessage &, const SpeechMessage &) = default;
};

// When each message of the clock's is handed to the screen reader, which speaks a message
// at once, cutting whatever it was saying. Each message keeps the next waiting for as long
// as it takes to say; a key the player presses ends the wait (the reader has stopped to
// echo it) and drops the warnings and the orientation, which nobody asked for. A fallen
// flag never waits: it cuts what is being said, makes the older news that waits stale, and
// keeps the next message waiting, past keys as well, until "Tempo!" has been said. The rule
// keeps no clock of its own: every call is given the time, in milliseconds of a steady
// clock, and says what to hand over.
class SpeechQueue
{
public:
    // How long a flag's words keep the next message waiting: enough to say "Tempo!".
    static constexpr std::int64_t FlagHoldMilliseconds = 1500;
    // How long after the main window gets the focus the orientation sentence comes: the
    // screen reader first says the window it has moved to.
    static constexpr std::int64_t OrientationDelayMilliseconds = 1200;

    // Each returns the messages to hand to the reader now, in order.
    std::vector<SpeechMessage> add(SpeechMessage message, std::int64_t now);
    std::vector<SpeechMessage> keyPressed(std::int64_t now);
    // The time has come that wakeTime() asked for: the wait may have ended.
    std::vector<SpeechMessage> advance(std::int64_t now);

    // The orientation sentence is to come OrientationDelayMilliseconds from now; a second
    // request before then replaces the first, one sentence for both.
    void requestOrientation(std::int64_t now);
    // Whether the orientation's time has come; true once for each request, which it ends.
    bool takeOrientation(std::int64_t now);

    // When advance() or takeOrientation() has something to do next, if ever.
    std::optional<std::int64_t> wakeTime() const;
    // A message is being said, as far as the clock can tell, and holds any that comes.
    bool isHolding(std::int64_t now) const { return now < m_holdUntil; }

private:
    void dropUnasked();
    std::vector<SpeechMessage> presentDue(std::int64_t now);
    void hold(const SpeechMessage &message, std::int64_t now);

    std::deque<SpeechMessage> m_waiting;
    std::int64_t m_holdUntil = INT64_MIN;
    SpeechKind m_holdKind = SpeechKind::Status;
    std::optional<std::int64_t> m_orientationAt;
};
