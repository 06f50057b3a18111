// SPDX-License-Identifier: GPL-3.0-or-later
#include "steadyclock.h"

#include <chrono>
#include <ctime>

namespace {

struct Reading
{
    std::int64_t seconds;
    std::int64_t microseconds;
};

// Seconds and microseconds come from a single reading, so they belong together. The division drops
// the rest: 999 999 999 ns gives 999 999, never a full second.
Reading readBootTime()
{
#ifdef CLOCK_BOOTTIME
    timespec now {};
    if (clock_gettime(CLOCK_BOOTTIME, &now) == 0)
        return {static_cast<std::int64_t>(now.tv_sec),
                static_cast<std::int64_t>(now.tv_nsec) / 1000};
#endif
    // Platforms without a boot-time clock still get one that never goes backwards.
    using namespace std::chrono;
    // For example, 12 345 678 microseconds split into 12 seconds and 345 678.
    const auto us = duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    return {us / 1000000, us % 1000000};
}

} // namespace

std::int64_t BootTimeClock::wholeSeconds() const
{
    return readBootTime().seconds;
}

std::int64_t BootTimeClock::microsecondsIntoSecond() const
{
    return readBootTime().microseconds;
}
