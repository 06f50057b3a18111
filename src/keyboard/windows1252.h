// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

// The Windows-1252 code of a character, as the key table counts keys: ASCII and the
// Latin-1 letters keep their codes, the characters at 128..159 (the euro sign, the
// typographic quotes...) take Windows-1252's own. None for anything else.
std::optional<std::int16_t> windows1252Code(char32_t character);

// The character at a Windows-1252 code; none for the five codes the set leaves out and for
// anything outside 0..255.
std::optional<char32_t> windows1252Character(int code);
