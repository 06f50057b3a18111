// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows1252.h"

#include <array>

namespace {

// Unicode characters at Windows-1252 codes 0x80..0x9F; 0 marks a code with no character.
constexpr std::array<char32_t, 32> High {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

std::optional<std::int16_t> windows1252Code(char32_t character)
{
    // Characters U+0080 to U+009F are kept out of this shortcut, since those codes stand for other
    // characters here; they match nothing below and give none.
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return static_cast<std::int16_t>(character);
    for (std::size_t i = 0; i < High.size(); ++i) {
        // The position in the table gives the code: U+2019 stands at 18, so it returns 128 + 18 =
        // 146.
        if (High[i] != 0 && High[i] == character)
            return static_cast<std::int16_t>(0x80 + i);
    }
    return std::nullopt;
}

std::optional<char32_t> windows1252Character(int code)
{
    if (code < 0 || code > 0xFF)
        return std::nullopt;
    if (code < 0x80 || code >= 0xA0)
        return static_cast<char32_t>(code);
    // The checks above leave only 0x80 to 0x9F, so the position is 0 to 31. Code 0x81 finds a 0 at
    // position 1 and gives none.
    const char32_t character = High[static_cast<std::size_t>(code - 0x80)];
    return character != 0 ? std::optional<char32_t>(character) : std::nullopt;
}
