// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>

// The windows are laid out in twips, 1/1440 inch, at 15 twips to a logical pixel;
// Qt scales logical pixels for high-DPI screens itself.
constexpr int kTwipsPerPixel = 15;

// Rounds to the nearest pixel, halves away from zero; used on edges, not on widths,
// so that neighbouring controls do not drift apart.
constexpr int twipsToPixels(int twips)
{
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

struct TwipsRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct PixelRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

constexpr PixelRect toPixels(const TwipsRect &r)
{
    const int x = twipsToPixels(r.left);
    const int y = twipsToPixels(r.top);
    return {x, y, twipsToPixels(r.left + r.width) - x, twipsToPixels(r.top + r.height) - y};
}

// A window drawn larger than its design (full screen) scales every control's pixels by one
// factor and moves them by an origin in pixels; at a factor of 1 and no origin the
// controls stand where toPixels puts them.
struct PixelScale
{
    double factor = 1.0;
    int x = 0;
    int y = 0;
};

inline PixelRect toPixels(const TwipsRect &r, const PixelScale &scale)
{
    // Edges are rounded, not widths, at any factor: neighbours stay neighbours.
    const auto edge = [&scale](int twips) {
        return scale.factor == 1.0
            ? twipsToPixels(twips)
            : static_cast<int>(std::lround(twips * scale.factor / kTwipsPerPixel));
    };
    const int x = edge(r.left);
    const int y = edge(r.top);
    return {scale.x + x, scale.y + y, edge(r.left + r.width) - x, edge(r.top + r.height) - y};
}
