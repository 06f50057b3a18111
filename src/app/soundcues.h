// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/side.h"
#include "platform/timevalue.h"

#include <optional>

// When the clock sounds, for a player who has switched its sounds on: a short warning as
// the running face turns to 0.00.10 and another sound as it reads 0.00.00. Each is given
// once in a running period (from a start or the end of a move to the next stop or end of
// move), and only when the period crosses its point: a move begun at or below a point
// gives no sound for it.
class SoundCues
{
public:
    enum class Cue { LowTime, Flag };

    static constexpr int LowTimeSeconds = 10;

    // Called at every tick with the running face and its live remaining time, or with
    // running false while the clock stands; returns the sound to give now, if any.
    std::optional<Cue> update(bool running, Side face, TimeValue remaining);

private:
    bool m_inPeriod = false;
    Side m_face = Side::White;
    bool m_lowTimeArmed = false;
    bool m_flagArmed = false;
};
