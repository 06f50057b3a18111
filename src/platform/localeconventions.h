// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "timevalue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the clock needs to know of the user's locale: how a time is separated and how a
// decimal number is written. The windows fill it from the system locale; the core only
// reads it, so tests can pick any locale without touching the process.
struct LocaleConventions
{
    std::string timeSeparator = ".";
    std::string decimalSeparator = ",";

    // The program's own language, also used when no locale is chosen (C/POSIX).
    static LocaleConventions italian() { return {}; }
};

// The text a face shows: total hours without a leading zero, then two-digit minutes and
// seconds, "0.05.00" for five minutes in Italian. Always 24-hour and never wrapped at a
// day, because it is a remaining time, not a time of day.
std::string timeText(TimeValue value, const LocaleConventions &locale);

// A decimal number as the user types it: optional blanks around, an optional minus sign,
// digits, and optionally the locale's decimal separator followed by more digits.
std::optional<double> parseDecimal(std::string_view text, const LocaleConventions &locale);

// A settings field read as a signed 16-bit whole number, rounded half to even.
// No value when the text is not such a number or rounds outside -32768..32767.
std::optional<std::int16_t> parseFieldNumber(std::string_view text,
                                             const LocaleConventions &locale);

// The half-to-even rounding of a real number to a signed 16-bit integer, if in range.
std::optional<std::int16_t> roundToInt16(double value);
