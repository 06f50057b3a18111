// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/timecontrol.h"
#include "platform/timevalue.h"

#include <array>
#include <cstdint>
#include <optional>

// The time control as the end of a move reads it from the settings: the selected mode and
// the fields each mode adds with.
struct MoveControl
{
    // None while no option button is selected: then nothing is added.
    std::optional<TimeControl::Mode> mode;
    // The long control: the last moves of its first two stages, each stage's increment
    // (`Testo(3)`, `Testo(7)`, `Testo(10)`) and the hours and minutes that the second and
    // the third stage bring (`Testo(4)`, `Testo(5)`; `Testo(8)`, `Testo(9)`).
    TimeControl::Stages stages;
    std::array<std::int16_t, 3> stageIncrement {};
    std::array<std::int16_t, 2> nextStageHours {};
    std::array<std::int16_t, 2> nextStageMinutes {};
    // Rapid / blitz: `Testo(12)`.
    std::int16_t rapidIncrement = 0;
};

// The mover's time after the additions of a move numbered `moveNumber` (the counter as it
// showed): rapid / blitz adds its increment at every move; the long control adds, rule by
// rule and in this order, the first stage's increment up to move A, the second stage's time
// at move A, its increment after A up to B, the third stage's time at B and its increment
// after B. The hourglass adds nothing here: its credit goes to the opponent.
TimeValue afterIncrement(TimeValue settled, const MoveControl &control, std::int16_t moveNumber);
