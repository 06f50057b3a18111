// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/timevalue.h"

#include <array>
#include <cstdint>

// What an arbiter sets on a stopped clock: both remaining times, the move number and the
// player whose clock runs at the next start.
struct ClockCorrection
{
    std::array<TimeValue, 2> remaining {};
    std::int16_t moveNumber = 1;
    int playerToMove = 0; // a face index: 0 White, 1 Black
    // Read only: which faces have flagged since the last new game or correction.
    std::array<bool, 2> flagFallen {false, false};
};

// The clock as the correction window sees it: its present state, and the state to set.
// A correction is taken only while the clock is stopped.
class CorrectableClock
{
public:
    virtual bool isClockRunning() const = 0;
    virtual ClockCorrection presentState() const = 0;
    virtual void applyCorrection(const ClockCorrection &correction) = 0;

protected:
    ~CorrectableClock() = default;
};
