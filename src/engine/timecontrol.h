// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The settings as the engine reads them, at the moment it needs each value: the selected
// mode and the field numbers. The settings model answers from the live Options dialog.
class TimeControl
{
public:
    enum Mode { LongControl = 0, RapidBlitz = 1, Hourglass = 2 };

    // The fields `Testo(0)` to `Testo(14)` of the Options dialog, by what each holds: the
    // three stages of the long control (the third runs to the end), rapid / blitz, the
    // hourglass, and the delay that no time control uses.
    enum Field {
        FirstStageHours = 0,
        FirstStageMinutes = 1,
        FirstStageMoves = 2,
        FirstStageIncrement = 3,
        SecondStageHours = 4,
        SecondStageMinutes = 5,
        SecondStageMoves = 6,
        SecondStageIncrement = 7,
        ThirdStageHours = 8,
        ThirdStageMinutes = 9,
        ThirdStageIncrement = 10,
        RapidMinutes = 11,
        RapidIncrement = 12,
        HourglassMinutes = 13,
        Delay = 14,
    };

    virtual ~TimeControl() = default;

    // The last moves of the first and of the second stage of the long control.
    struct Stages
    {
        std::int32_t firstEnd = 0; // A, `Testo(2)`: FirstStageMoves
        std::int32_t secondEnd = 0; // B, A plus the real value of `Testo(6)`: SecondStageMoves
    };

    virtual bool isOptionSelected(int index) = 0;
    virtual std::int16_t fieldNumber(int index) = 0;
    virtual Stages longControlStages() = 0;
};
