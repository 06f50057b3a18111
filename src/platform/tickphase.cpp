// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickphase.h"

int millisecondsToNextTick(std::int64_t microsecondsIntoSecond, int periodMilliseconds)
{
    const std::int64_t period = std::int64_t {periodMilliseconds} * 1000;
    std::int64_t phase = microsecondsIntoSecond % period;
    if (phase < 0)
        phase += period;
    // A reading right on a tick moment waits for the next one, a whole period away: the
    // timer that fired on time must not fire again at once.
    std::int64_t delay = TickMarginMicroseconds - phase;
    if (delay <= 0)
        delay += period;
    return static_cast<int>((delay + 999) / 1000);
}
