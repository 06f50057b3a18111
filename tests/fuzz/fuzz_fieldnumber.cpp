// SPDX-License-Identifier: GPL-3.0-or-later
// Any text typed into a settings field, in any of the locales, read as the clock reads it.

#include "fuzzcheck.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const LocaleConventions locale = fuzzLocale(input.ConsumeIntegral<unsigned char>(),
                                                input.ConsumeIntegral<unsigned char>());
    const auto stored = input.ConsumeIntegral<std::int16_t>();
    const std::string text = input.ConsumeRemainingBytesAsString();

    const auto decimal = parseDecimal(text, locale);
    const auto number = parseFieldNumber(text, locale);
    if (decimal)
        fuzzCheck(std::isfinite(*decimal), "a decimal read is finite", text);
    // A field number is the decimal rounded half to even, or nothing when it is out of range.
    fuzzCheck(number.has_value() == (decimal && roundToInt16(*decimal)),
              "a field number exists exactly when its decimal rounds into range", text);
    if (number) {
        const double rounded = std::nearbyint(*decimal);
        fuzzCheck(static_cast<double>(*number) == rounded, "the field number is the rounding",
                  text);
        fuzzCheck(std::fabs(*decimal - rounded) <= 0.5, "rounding moves at most a half", text);
    }
    // Blanks around the text never change what it says.
    fuzzCheck(parseFieldNumber(" \t" + text + "\t ", locale) == number,
              "surrounding blanks change nothing", text);

    // What the dialog's Load writes for a stored value reads back as that value, also with
    // a decimal part, which rounds half to even.
    const std::string written = std::to_string(stored);
    fuzzCheck(parseFieldNumber(written, locale) == stored, "a stored value reads back", written);
    if (!locale.decimalSeparator.empty()) {
        const std::string half = written + locale.decimalSeparator + "5";
        const int away = stored < 0 ? -1 : 1;
        const std::int32_t even = stored % 2 == 0 ? stored : stored + away;
        const auto halfNumber = parseFieldNumber(half, locale);
        if (even >= -32768 && even <= 32767)
            fuzzCheck(halfNumber == static_cast<std::int16_t>(even), "a half rounds to even", half);
        else
            fuzzCheck(!halfNumber, "a half rounding out of range is no number", half);
    }
    return 0;
}
