// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Where the main window's ticks fall: a fixed margin after each fifth of the steady
// clock's second, so the first tick of every second comes just after the second begins
// and a face changes its digits on the second, as a hardware clock does. The margin
// keeps a tick from landing a hair before the boundary and showing the old second.
constexpr std::int64_t TickMarginMicroseconds = 1000;

// The timer's next interval, in whole milliseconds (1 to `periodMilliseconds`), from a
// reading `microsecondsIntoSecond` into the steady clock's second: the time to the next
// tick moment after the reading, rounded up so the tick never comes early.
// `periodMilliseconds` divides a second.
int millisecondsToNextTick(std::int64_t microsecondsIntoSecond, int periodMilliseconds);
