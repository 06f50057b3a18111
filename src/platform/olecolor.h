// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

// A colour as the clock's windows store it: a word in blue-green-red order, or, with the
// high bit set, the index of a system colour (&H8000000F& is the button face). Controls
// keep the stored word; only painting resolves a system colour to the palette.
struct OleColor
{
    std::uint32_t value = 0;

    constexpr bool isSystemColor() const { return (value & 0x80000000u) != 0; }
    constexpr int systemIndex() const { return static_cast<int>(value & 0xFFu); }
    constexpr int red() const { return static_cast<int>(value & 0xFFu); }
    constexpr int green() const { return static_cast<int>((value >> 8) & 0xFFu); }
    constexpr int blue() const { return static_cast<int>((value >> 16) & 0xFFu); }

    friend constexpr bool operator==(OleColor, OleColor) = default;

    // "&H00FFFFFF&": eight upper-case hexadecimal digits.
    std::string text() const;
};

namespace Colors {
constexpr OleColor White {0x00FFFFFFu};
constexpr OleColor Black {0x00000000u};
constexpr OleColor Yellow {0x0000FFFFu};
constexpr OleColor Red {0x000000FFu};
constexpr OleColor Green {0x0000FF00u};
constexpr OleColor Grey {0x00808080u};
constexpr OleColor Orange {0x000080FFu};
constexpr OleColor DarkRed {0x000000C0u};
constexpr OleColor ButtonFace {0x8000000Fu};
constexpr OleColor HighlightText {0x8000000Eu};
// The four colours of a sunken 3D edge: shadow and highlight outside, dark shadow and light
// inside.
constexpr OleColor ButtonShadow {0x80000010u};
constexpr OleColor ButtonHighlight {0x80000014u};
constexpr OleColor DarkShadow3D {0x80000015u};
constexpr OleColor Light3D {0x80000016u};
} // namespace Colors
