// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// A time value is a signed number of days in double precision, as the clock has always
// counted: 1.0 is 24 hours, one second is 1/86400.
using TimeValue = double;

constexpr TimeValue kSecondsPerDay = 86400.0;

constexpr TimeValue fromSeconds(double seconds)
{
    return seconds / kSecondsPerDay;
}

constexpr TimeValue fromHoursMinutesSeconds(double hours, double minutes, double seconds)
{
    return hours / 24.0 + minutes / 1440.0 + seconds / kSecondsPerDay;
}

// The value to the nearest whole second, in absolute value; the face shows this.
std::int64_t roundedAbsoluteSeconds(TimeValue value);
