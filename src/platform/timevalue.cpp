// SPDX-License-Identifier: GPL-3.0-or-later
#include "timevalue.h"

#include <cmath>
#include <limits>

// Converts days to seconds without their sign and rounds to the nearest, so 1.6 seconds either way
// gives 2.
std::int64_t roundedAbsoluteSeconds(TimeValue value)
{
    const double seconds = std::fabs(value) * kSecondsPerDay;
    // Caught before llround, whose result is unspecified for NaN, infinity or a value out of
    // range.
    if (!std::isfinite(seconds) || seconds >= 9.0e15)
        return std::numeric_limits<std::int64_t>::max() / 2;
    return std::llround(seconds);
}
