// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

class QRect;
class QString;

// The windows name the fonts they are drawn in (Arial, Courier New, Bookman Old Style,
// MS Sans Serif); on Linux the metric-compatible families stand in for them. The windows'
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

QFont windowFont(const FontSpec &spec);

// No text of the windows is shrunk below this size to make it fit.
constexpr qreal SmallestFittedPointSize = 6;

// Takes `step` points at a time off `font` until `fits(font)` holds, down to the smallest
// fitted size: a text keeps the size it was drawn for wherever it fits and shrinks only
// as far as it must. A font given in pixels is returned as it is.
template<class Fits>
QFont shrinkToFit(QFont font, qreal step, Fits fits)
{
    while (font.pointSizeF() > SmallestFittedPointSize && !fits(font))
        font.setPointSizeF(font.pointSizeF() - step);
    return font;
}

// Whether `text`, broken at blanks to the width of `room`, shows whole inside it.
bool wrappedTextFits(const QFont &font, const QString &text, const QRect &room);
