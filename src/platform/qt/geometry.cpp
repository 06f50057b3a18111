// SPDX-License-Identifier: GPL-3.0-or-later
#include "geometry.h"

#include <QFont>
#include <QRect>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace {
// Control positions are kept in twips and turned into pixels on demand. Dynamic properties on the
// widgets carry the state: each placed control its twips rectangle, a scaled window its scale, a
// rescaled widget its design font. Setting a scale recomputes from these, so repeated scalings
// never add up rounding errors.
constexpr const char *TwipsProperty = "twips";
constexpr const char *ScaleProperty = "pixelScale";
constexpr const char *DesignFontProperty = "designFont";

void place(QWidget *control, const TwipsRect &rect)
{
    // The scale is looked up on the direct parent only.
    const PixelScale scale
        = control->parentWidget() ? windowScale(control->parentWidget()) : PixelScale();
    const PixelRect px = toPixels(rect, scale);
    control->setGeometry(px.x, px.y, px.width, px.height);
}

// A font given in points grows in points, so the digits are drawn at the size, never
// enlarged from the design's pixels.
void scaleFont(QWidget *widget, double factor)
{
    QVariant design = widget->property(DesignFontProperty);
    // The design font is recorded at the first factor other than 1, and later factors start from
    // it: 8 pt at 1.5 gives 12, then at 2 gives 16, not 24. Factor 1 then restores 8.
    if (!design.isValid()) {
        if (factor == 1.0)
            return;
        design = widget->font();
        widget->setProperty(DesignFontProperty, design);
    }
    QFont font = design.value<QFont>();
    // Qt reports a point size of -1 for a font set in pixels.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else if (font.pixelSize() > 0)
        font.setPixelSize(static_cast<int>(std::lround(font.pixelSize() * factor)));
    widget->setFont(font);
}
} // namespace

QString controlName(const QString &name, int index)
{
    return index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(index);
}

void setTwipsGeometry(QWidget *control, const TwipsRect &rect)
{
    control->setProperty(TwipsProperty, QRect(rect.left, rect.top, rect.width, rect.height));
    place(control, rect);
}

TwipsRect twipsGeometry(const QWidget *control)
{
    const QVariant stored = control->property(TwipsProperty);
    if (stored.isValid()) {
        const QRect r = stored.toRect();
        return {r.x(), r.y(), r.width(), r.height()};
    }
    // Never placed in twips: the current pixels are converted, with no window scale undone.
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

void setWindowScale(QWidget *window, const PixelScale &scale)
{
    // Stored before the loop, because place() reads it back through the parent.
    window->setProperty(ScaleProperty, QVariantList {scale.factor, scale.x, scale.y});
    // The window's own font first: the controls that inherit it grow with it.
    scaleFont(window, scale.factor);
    const auto children = window->findChildren<QWidget *>();
    for (QWidget *child : children) {
        // A child that merely inherits its font is skipped: it already has the window's scaled one
        // and would grow twice.
        if (child->testAttribute(Qt::WA_SetFont) || child->property(DesignFontProperty).isValid())
            scaleFont(child, scale.factor);
        if (child->parentWidget() == window && child->property(TwipsProperty).isValid())
            place(child, twipsGeometry(child));
    }
}

PixelScale windowScale(const QWidget *window)
{
    const QVariantList stored = window->property(ScaleProperty).toList();
    if (stored.size() != 3)
        return {};
    return {stored[0].toDouble(), stored[1].toInt(), stored[2].toInt()};
}

void applyGeometry(QWidget *window, std::span<const ControlGeometry> table)
{
    for (const ControlGeometry &row : table) {
        // Controls need their object names before this runs; a missing one asserts in debug builds
        // and is otherwise skipped.
        auto *control = window->findChild<QWidget *>(controlName(row.name, row.index));
        Q_ASSERT_X(control, "applyGeometry", row.name);
        if (control)
            setTwipsGeometry(control, row.rect);
    }
}

void setFixedClientSize(QWidget *window, int widthTwips, int heightTwips)
{
    window->setFixedSize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
}
