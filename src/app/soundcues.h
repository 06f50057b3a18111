// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/periodpoints.h"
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

    // Called at every tick with the running face and its live remaining time, or with
    // running false while the clock stands; returns the sound to give now, if any.
    std::optional<Cue> update(bool running, Side face, TimeValue remaining)
    {
        const auto crossed = m_points.update(running, face, remaining);
        if (!crossed)
            return std::nullopt;
        return *crossed == 0 ? Cue::LowTime : Cue::Flag;
    }

private:
    // Ten seconds left, and the flag's second.
    PeriodPoints<2> m_points {{10, 0}};
};
