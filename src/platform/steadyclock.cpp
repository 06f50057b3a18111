// SPDX-License-Identifier: GPL-3.0-or-later
#include "steadyclock.h"

#include <chrono>
#include <ctime>

std::int64_t BootTimeClock::wholeSeconds() const
{
#ifdef CLOCK_BOOTTIME
    timespec now {};
    if (clock_gettime(CLOCK_BOOTTIME, &now) == 0)
        return static_cast<std::int64_t>(now.tv_sec);
#endif
    // Platforms without a boot-time clock still get one that never goes backwards.
    using namespace std::chrono;
    return duration_cast<seconds>(steady_clock::now().time_since_epoch()).count();
}
