// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The settings as the engine reads them, at the moment it needs each value: the selected
// mode and the field numbers. The settings model answers from the live Options dialog.
class TimeControl
{
public:
    enum Mode { LongControl = 0, RapidBlitz = 1, Hourglass = 2 };

    virtual ~TimeControl() = default;

    // The last moves of the first and of the second stage of the long control.
    struct Stages
    {
        std::int32_t firstEnd = 0; // A, `Testo(2)`
        std::int32_t secondEnd = 0; // B, A plus the real value of `Testo(6)`
    };

    virtual bool isOptionSelected(int index) = 0;
    virtual std::int16_t fieldNumber(int index) = 0;
    virtual Stages longControlStages() = 0;
};
