// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

// The windows name the fonts of their design (Arial, Courier New, Bookman Old Style,
// MS Sans Serif); on Linux the metric-compatible families stand in for them. The design's
// default font, MS Sans Serif 8.25 pt, becomes the application's: the dialogs are laid
// out for it, and the desktop's usual default is too wide for their labels.
void installFontSubstitutions();

struct FontSpec
{
    const char *family;
    double pointSize;
    int weight = 400; // 400 regular, 600 semi-bold, 700 bold
    bool italic = false;
    bool underline = false;
};

QFont designFont(const FontSpec &spec);
