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
};

// The machine's boot-time clock: it keeps counting across midnight, a change of the
// wall clock and a suspend (CLOCK_MONOTONIC stops while the machine sleeps, so a
// player's time would be lost across a closed lid).
class BootTimeClock final : public SteadyClock
{
public:
    std::int64_t wholeSeconds() const override;
};
