// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The clock's only source of time. The engine reads whole seconds from it and uses
// nothing but differences of two readings, so its origin does not matter.
class SteadyClock
{
public:
    virtual ~SteadyClock() = default;
    virtual std::int64_t wholeSeconds() const = 0;
    // How far the running second has gone, 0 to 999 999 microseconds. Only the timing of
    // the tick reads it, so that a face changes its digits as the second begins; what the
    // faces show and what a move costs come from whole seconds alone.
    virtual std::int64_t microsecondsIntoSecond() const = 0;
};

// The machine's boot-time clock: it keeps counting across midnight, a change of the
// wall clock and a suspend (CLOCK_MONOTONIC stops while the machine sleeps, so a
// player's time would be lost across a closed lid).
class BootTimeClock final : public SteadyClock
{
public:
    std::int64_t wholeSeconds() const override;
    std::int64_t microsecondsIntoSecond() const override;
};
