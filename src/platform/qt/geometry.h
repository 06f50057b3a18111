// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/twips.h"

#include <QString>

#include <span>

class QWidget;

// "Etichetta(3)" for a control of an array, "Pulsante" for one on its own.
QString controlName(const QString &name, int index = -1);

// One row of a window's layout table, in twips from the top-left of the client area.
struct ControlGeometry
{
    const char *name;
    int index; // -1 for a control that is not in an array
    TwipsRect rect;
};

// Places a control and remembers its twips, which the windows report as they were given.
void setTwipsGeometry(QWidget *control, const TwipsRect &rect);
TwipsRect twipsGeometry(const QWidget *control);
void setTwipsLeft(QWidget *control, int left);

// The scale `window` draws its controls at; the twips they report stay those they were given.
void setWindowScale(QWidget *window, const PixelScale &scale);
PixelScale windowScale(const QWidget *window);

// Applies a whole table to the children of `window`, found by their names.
void applyGeometry(QWidget *window, std::span<const ControlGeometry> table);

// A fixed client area: `window`'s size in twips, not resizable.
void setFixedClientSize(QWidget *window, int widthTwips, int heightTwips);
