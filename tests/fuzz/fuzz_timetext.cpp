// SPDX-License-Identifier: GPL-3.0-or-later
// The text a face shows, for any time value and for the whole-second times the clock
// computes, read back to the seconds it stands for.

#include "fuzzcheck.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Hours (no leading zero), then two-digit minutes and seconds below 60, as total seconds.
std::optional<std::int64_t> readTimeText(std::string_view text, std::string_view separator)
{
    std::int64_t hours = 0;
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        if (hours > (INT64_MAX - 9) / 10)
            return std::nullopt;
        hours = hours * 10 + (text[pos++] - '0');
    }
    if (pos == 0 || (pos > 1 && text[0] == '0'))
        return std::nullopt;
    std::int64_t total = hours;
    for (int part = 0; part < 2; ++part) {
        if (text.substr(pos, separator.size()) != separator)
            return std::nullopt;
        pos += separator.size();
        if (text.size() - pos < 2 || text[pos] < '0' || text[pos] > '5' || text[pos + 1] < '0'
            || text[pos + 1] > '9')
            return std::nullopt;
        if (total > INT64_MAX / 60)
            return std::nullopt;
        total = total * 60 + (text[pos] - '0') * 10 + (text[pos + 1] - '0');
        pos += 2;
    }
    if (pos != text.size())
        return std::nullopt;
    return total;
}

void checkShows(TimeValue value, std::int64_t seconds, const LocaleConventions &locale)
{
    const std::string text = timeText(value, locale);
    const auto read = readTimeText(text, locale.timeSeparator);
    fuzzCheck(read.has_value(), "a time text is hours, minutes and seconds", text);
    fuzzCheck(*read == seconds, "a time text shows its whole seconds", text);
    fuzzCheck(timeText(-value, locale) == text, "a negative time shows its magnitude", text);
}

// Far beyond any game and any machine's uptime, yet where a second is still far larger
// than the rounding of a time value in days.
constexpr std::int64_t kReach = std::int64_t {1} << 40;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const LocaleConventions locale = fuzzLocale(0, input.ConsumeIntegral<unsigned char>());

    // Any double at all: the text reads back to the seconds the face rounds it to.
    const auto any = std::bit_cast<double>(input.ConsumeIntegral<std::uint64_t>());
    checkShows(any, roundedAbsoluteSeconds(any), locale);

    // Remaining times as the clock keeps them, in days: whole seconds in, whole seconds
    // out, through the settling and the increments of a game started at some uptime.
    std::int64_t exact = input.ConsumeIntegralInRange<std::int64_t>(-kReach, kReach);
    std::int64_t start = input.ConsumeIntegralInRange<std::int64_t>(0, kReach);
    TimeValue remaining = fromSeconds(static_cast<double>(exact));
    checkShows(remaining, exact < 0 ? -exact : exact, locale);
    while (input.remaining_bytes() > 0) {
        const auto elapsed = input.ConsumeIntegralInRange<std::int64_t>(0, 1 << 20);
        const auto increment = input.ConsumeIntegralInRange<std::int64_t>(-(1 << 16), 1 << 16);
        const std::int64_t now = start + elapsed;
        if (now > kReach || exact - elapsed + increment < -kReach
            || exact - elapsed + increment > kReach)
            break;
        remaining = remaining + fromSeconds(static_cast<double>(start))
            - fromSeconds(static_cast<double>(now));
        remaining += fromSeconds(static_cast<double>(increment));
        exact += increment - elapsed;
        start = now;
        checkShows(remaining, exact < 0 ? -exact : exact, locale);
    }
    return 0;
}
