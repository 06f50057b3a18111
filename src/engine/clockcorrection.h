// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/side.h"
#include "platform/timevalue.h"

#include <cstdint>

// What an arbiter sets on a stopped clock: both remaining times, the move number and the
// player whose clock runs at the next start.
struct ClockCorrection
{
    PerSide<TimeValue> remaining {};
    std::int16_t moveNumber = 1;
    Side playerToMove = Side::White;
    // Read only: which faces have flagged since the last new game or correction.
    PerSide<bool> flagFallen {};

    friend bool operator==(const ClockCorrection &, const ClockCorrection &) = default;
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
