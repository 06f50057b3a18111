// SPDX-License-Identifier: GPL-3.0-or-later
#include "systemcolors.h"

#include <QApplication>
#include <QPalette>

QColor resolveColor(OleColor color)
{
    if (!color.isSystemColor())
        return QColor(color.red(), color.green(), color.blue());
    const QPalette pal = QApplication::palette();
    switch (color.systemIndex()) {
    case 0x05: // window background
        return pal.color(QPalette::Base);
    case 0x08: // window text
        return pal.color(QPalette::Text);
    case 0x0D: // highlight
        return pal.color(QPalette::Highlight);
    case 0x0E: // highlighted text
        return pal.color(QPalette::HighlightedText);
    case 0x10: // button shadow
        return pal.color(QPalette::Dark);
    case 0x11: // grey text
        return pal.color(QPalette::Disabled, QPalette::Text);
    case 0x12: // button text
        return pal.color(QPalette::ButtonText);
    case 0x14: // button highlight
        return pal.color(QPalette::Light);
    case 0x15: // dark shadow of a 3D edge
        return pal.color(QPalette::Shadow);
    case 0x16: // light of a 3D edge
        return pal.color(QPalette::Midlight);
    case 0x0F: // button face
    default:
        return pal.color(QPalette::Button);
    }
}
