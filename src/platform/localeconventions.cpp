// SPDX-License-Identifier: GPL-3.0-or-later
#include "localeconventions.h"

#include <charconv>
#include <cmath>

// Turns times into display text and typed text into numbers, with separators taken from the
// LocaleConventions passed in. parseFieldNumber chains two stages: parseDecimal rewrites the text
// with a "." for from_chars, then roundToInt16 rounds and checks the range. A failure at either
// stage comes back as nullopt, and nothing is kept between calls.
static std::string twoDigits(std::int64_t n)
{
    std::string text = std::to_string(n);
    return n < 10 ? "0" + text : text;
}

std::string timeText(TimeValue value, const LocaleConventions &locale)
{
    // With 3725 seconds and the default ".": 1 hour, 62 % 60 = 2 minutes, 5 seconds, giving
    // "1.02.05".
    const std::int64_t total = roundedAbsoluteSeconds(value);
    const std::int64_t hours = total / 3600;
    const std::int64_t minutes = total / 60 % 60;
    const std::int64_t seconds = total % 60;
    return std::to_string(hours) + locale.timeSeparator + twoDigits(minutes) + locale.timeSeparator
        + twoDigits(seconds);
}

static bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

static bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::optional<double> parseDecimal(std::string_view text, const LocaleConventions &locale)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);

    std::string plain; // the number in the form from_chars reads
    std::size_t pos = 0;
    if (pos < text.size() && text[pos] == '-') {
        plain += '-';
        ++pos;
    }
    const std::size_t intStart = pos;
    while (pos < text.size() && isDigit(text[pos]))
        plain += text[pos++];
    // A digit must come before the separator, so "", "-" and ",5" are refused.
    if (pos == intStart)
        return std::nullopt;
    const std::string_view sep = locale.decimalSeparator;
    // An empty separator would match anywhere and make "12" fail for want of decimals.
    if (!sep.empty() && text.substr(pos, sep.size()) == sep) {
        pos += sep.size();
        const std::size_t fracStart = pos;
        plain += '.';
        while (pos < text.size() && isDigit(text[pos]))
            plain += text[pos++];
        if (pos == fracStart)
            return std::nullopt;
    }
    // Leftovers are refused: with "," as separator, "1.234,5" stops at the ".".
    if (pos != text.size())
        return std::nullopt;

    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::int16_t> roundToInt16(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // nearbyint rounds half to even in the default rounding mode.
    const double rounded = std::nearbyint(value);
    // Tested after rounding and before the cast, which is undefined out of range: 32767.5 becomes
    // 32768 and is refused, -32768.5 becomes -32768 and passes.
    if (rounded < -32768.0 || rounded > 32767.0)
        return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

std::optional<std::int16_t> parseFieldNumber(std::string_view text, const LocaleConventions &locale)
{
    const auto value = parseDecimal(text, locale);
    if (!value)
        return std::nullopt;
    return roundToInt16(*value);
}
