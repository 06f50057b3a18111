// SPDX-License-Identifier: GPL-3.0-or-later
#include "geometry.h"

#include <QRect>
#include <QVariant>
#include <QWidget>

namespace {
// Keeps a control's twips in a dynamic property beside its pixel geometry. Reading prefers the
// stored twips, so repeated moves do not pile up rounding errors, and tables and single moves
// alike go through `setTwipsGeometry`, which keeps the two in step.
constexpr const char *TwipsProperty = "twips";
}

QString controlName(const QString &name, int index)
{
    // Index 0 is an array member too: it gives "Pulsante(0)", while -1 gives "Pulsante".
    return index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(index);
}

void setTwipsGeometry(QWidget *control, const TwipsRect &rect)
{
    control->setProperty(TwipsProperty, QRect(rect.left, rect.top, rect.width, rect.height));
    const PixelRect px = toPixels(rect);
    control->setGeometry(px.x, px.y, px.width, px.height);
}

TwipsRect twipsGeometry(const QWidget *control)
{
    const QVariant stored = control->property(TwipsProperty);
    if (stored.isValid()) {
        const QRect r = stored.toRect();
        return {r.x(), r.y(), r.width(), r.height()};
    }
    // A control never placed in twips has only its pixels to convert back.
    const QRect g = control->geometry();
    return {g.x() * kTwipsPerPixel, g.y() * kTwipsPerPixel, g.width() * kTwipsPerPixel,
            g.height() * kTwipsPerPixel};
}

void setTwipsLeft(QWidget *control, int left)
{
    TwipsRect rect = twipsGeometry(control);
    rect.left = left;
    setTwipsGeometry(control, rect);
}

void applyGeometry(QWidget *window, std::span<const ControlGeometry> table)
{
    for (const ControlGeometry &row : table) {
        auto *control = window->findChild<QWidget *>(controlName(row.name, row.index));
        // A row without its control stops a debug build; a release build skips it.
        Q_ASSERT_X(control, "applyGeometry", row.name);
        if (control)
            setTwipsGeometry(control, row.rect);
    }
}

void setFixedClientSize(QWidget *window, int widthTwips, int heightTwips)
{
    window->setFixedSize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
}
