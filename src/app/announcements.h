// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/periodpoints.h"
#include "engine/side.h"
#include "platform/timevalue.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// What the clock says of its own accord to a player who listens through a screen reader,
// beyond the status texts: whose flag fell, how little time the running player has left,
// and where the game stands when the main window gets the focus.
namespace Announcements {

// The flag's announcement: "Tempo! Bianco". The status bar keeps showing "Tempo!".
std::string flagSentence(Side side);

// The state in one sentence: both faces in words (as the faces name themselves, side
// first), whose turn it is, running or stopped, and the two keys a blind player needs.
std::string orientationSentence(const std::string &whiteWords, const std::string &blackWords,
                                Side playerToMove, bool running);

// The correction window's words. Each choice of the player to move names what it means
// first: "Tocca al Nero".
std::string turnChoice(Side side);
// "+2 min" pressed: the player and their new time, "Nero: 6 minuti e 53 secondi".
std::string penaltySentence(Side side, std::int64_t seconds);
// OK: the status text with what it set, "Tempi corretti: " and the times as F12 says them.
std::string correctedSentence(const std::string &spokenTimes);
// Escape or Annulla.
std::string correctionCancelledSentence();
// Ctrl+T, or the greyed item, while the clock runs.
std::string correctionWhileRunningSentence();

// How long a screen reader takes to say `characters` characters of Italian at its usual
// rate, with a margin: the next message of the clock's own waits that long, so that it
// does not cut this one.
int speakingMilliseconds(std::size_t characters);

// The low-time warnings of the running player, at fixed points before the flag: each
// point is said once in a running period (from a start or the end of a move to the next
// stop or end of move), and only when the period crosses it, so a player who starts
// a move already below a point is not told again at every move.
class LowTimeWarnings
{
public:
    // Called at every tick with the running face and its live remaining time, or with
    // running false while the clock stands; returns the warning to say now, if any.
    std::optional<std::string> update(bool running, Side face, TimeValue remaining);

private:
    // One minute and ten seconds left; the flag has its own message.
    PeriodPoints<2> m_points {{60, 10}};
};

} // namespace Announcements
