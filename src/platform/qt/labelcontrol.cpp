// SPDX-License-Identifier: GPL-3.0-or-later
#include "labelcontrol.h"

#include "platform/qt/fonts.h"
#include "platform/qt/geometry.h"
#include "platform/qt/systemcolors.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>

LabelControl::LabelControl(QWidget *parent, const QString &name, int index)
    : QLabel(parent), m_index(index)
{
    setObjectName(controlName(name, index));
    // A caption is shown as it is written, never read as markup ("<-", "<").
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    // The width a single border takes from the caption: the two rings of its sunken edge.
    setLineWidth(2);
    updatePalette();
}

void LabelControl::setBackColor(OleColor color)
{
    m_backColor = color;
    updatePalette();
}

void LabelControl::setForeColor(OleColor color)
{
    m_foreColor = color;
    updatePalette();
}

void LabelControl::setFill(Fill fill)
{
    m_fill = fill;
    updatePalette();
}

void LabelControl::setBorderStyle(Border border)
{
    if (border == m_border)
        return;
    m_border = border;
    setFrameShape(border == Border::Single ? QFrame::Box : QFrame::NoFrame);
}

void LabelControl::setShrinkToFit(bool shrink)
{
    if (shrink == m_shrinkToFit)
        return;
    m_shrinkToFit = shrink;
    update();
}

QFont LabelControl::fittedFont() const
{
    // A face's time is never clipped: ten hours or more get a font just small enough.
    if (!m_shrinkToFit)
        return font();
    const int available = contentsRect().width() - 2 * margin() - 4;
    return shrinkToFit(font(), 1, [this, available](const QFont &candidate) {
        return QFontMetrics(candidate).horizontalAdvance(text()) <= available;
    });
}

void LabelControl::updatePalette()
{
    // Only a visible change repaints: a colour written again, two stored colours that
    // resolve alike (a system colour and its value), a platform palette that leaves them
    // as they were. The colours stay pinned on the label (its resolve mask), not inherited.
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, resolveColor(m_foreColor));
    pal.setColor(QPalette::Window, resolveColor(m_backColor));
    const bool opaque = m_fill == Fill::Opaque;
    if (pal == palette() && pal.resolveMask() == palette().resolveMask()
        && opaque == autoFillBackground())
        return;
    setPalette(pal);
    setAutoFillBackground(opaque);
    update();
}

void LabelControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked(m_index);
    QLabel::mouseReleaseEvent(event);
}

void LabelControl::changeEvent(QEvent *event)
{
    // The system colours follow the platform palette when it changes.
    if (event->type() == QEvent::ApplicationPaletteChange)
        updatePalette();
    QLabel::changeEvent(event);
}

void LabelControl::paintEvent(QPaintEvent *event)
{
    // A face paints its time and border with one painter: it repaints every second.
    if (m_shrinkToFit && !text().isEmpty()) {
        QPainter painter(this);
        paintFittedCaption(painter);
        if (m_border == Border::Single)
            paintSingleBorder(painter);
        return;
    }
    QLabel::paintEvent(event);
    if (m_border == Border::Single) {
        QPainter painter(this);
        paintSingleBorder(painter);
    }
}

void LabelControl::initStyleOption(QStyleOptionFrame *option) const
{
    QLabel::initStyleOption(option);
    // QFrame keeps the border's width and place; the border itself is painted here, since
    // the style would draw a box in the text colour and a face that runs out of time turns
    // only its digits red.
    option->frameShape = QFrame::NoFrame;
}

void LabelControl::paintFittedCaption(QPainter &painter)
{
    painter.setFont(fittedFont());
    painter.setPen(palette().color(QPalette::WindowText));
    m_glyphCache.drawText(painter, contentsRect().adjusted(margin(), 0, -margin(), 0),
                          int(alignment()), text());
}

void LabelControl::paintSingleBorder(QPainter &painter)
{
    // A label's single border as the desktop the clock was made for draws it: a sunken 3D
    // edge in the system colours, whatever the label's own colours. Its shadow side is what
    // frames the grey button box on the black window.
    const auto ring = [&painter](const QRect &r, OleColor topLeft, OleColor bottomRight) {
        // The top and left sides stop short of the far corners, which belong to the
        // bottom and right sides.
        painter.fillRect(r.left(), r.top(), r.width() - 1, 1, resolveColor(topLeft));
        painter.fillRect(r.left(), r.top(), 1, r.height() - 1, resolveColor(topLeft));
        painter.fillRect(r.left(), r.bottom(), r.width(), 1, resolveColor(bottomRight));
        painter.fillRect(r.right(), r.top(), 1, r.height(), resolveColor(bottomRight));
    };
    const QRect outer = rect();
    ring(outer, Colors::ButtonShadow, Colors::ButtonHighlight);
    ring(outer.adjusted(1, 1, -1, -1), Colors::DarkShadow3D, Colors::Light3D);
}
