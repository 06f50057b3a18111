// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/localeconventions.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// A broken property is a crash to libFuzzer, which then keeps the input that broke it.
// Plain assert() would vanish in the optimised build the fuzzer runs.
inline void fuzzCheck(bool holds, const char *property, std::string_view detail = {})
{
    if (holds)
        return;
    std::fprintf(stderr, "property broken: %s [%.*s]\n", property, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

// The separators of locales the clock may meet: Italian and English decimals, the Arabic
// decimal sign (two bytes in UTF-8), none at all; the times of Italian, English, French
// Canadian ("h"), and a few stranger ones.
inline LocaleConventions fuzzLocale(unsigned char decimalChoice, unsigned char timeChoice)
{
    static constexpr const char *decimals[] = {",", ".", "\xD9\xAB", "", "'"};
    static constexpr const char *times[] = {".", ":", "h", " h ", "\xCB\x90", " "};
    LocaleConventions locale;
    locale.decimalSeparator = decimals[decimalChoice % std::size(decimals)];
    locale.timeSeparator = times[timeChoice % std::size(times)];
    return locale;
}
