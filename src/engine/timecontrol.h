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

    virtual bool isOptionSelected(int index) = 0;
    virtual std::int16_t fieldNumber(int index) = 0;
    // B, the last move of the second control: `Testo(2)` plus the real value of `Testo(6)`.
    virtual std::int32_t secondControlEnd() = 0;
};
