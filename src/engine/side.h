// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The two players of the clock. White's face is the left one unless the sides are swapped,
// which is the window's business, not the clock's.
enum class Side { White, Black };

constexpr Side opponent(Side side)
{
    return side == Side::White ? Side::Black : Side::White;
}

constexpr std::size_t sideIndex(Side side)
{
    return side == Side::White ? 0 : 1;
}

// The player of an index of a pair of controls or values: 0 White, 1 Black.
constexpr Side sideAt(std::size_t index)
{
    return index == 0 ? Side::White : Side::Black;
}

constexpr std::array<Side, 2> BothSides {Side::White, Side::Black};

// The players' names as the windows and the screen reader say them.
constexpr std::string_view sideName(Side side)
{
    return side == Side::White ? "Bianco" : "Nero";
}

// One value for each player, indexed by side.
template<typename T>
struct PerSide
{
    std::array<T, 2> values {};

    constexpr T &operator[](Side side) { return values[sideIndex(side)]; }
    constexpr const T &operator[](Side side) const { return values[sideIndex(side)]; }
    friend constexpr bool operator==(const PerSide &, const PerSide &) = default;
};
