// SPDX-License-Identifier: GPL-3.0-or-later
#include "labelcontrol.h"

#include "platform/qt/fonts.h"
#include "platform/qt/geometry.h"
#include "platform/qt/systemcolors.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

LabelControl::LabelControl(QWidget *parent, const QString &name, int index)
    : QLabel(parent), m_index(index)
{
    setObjectName(controlName(name, index));
    // A caption is shown as it is written, never read as markup ("<-", "<").
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setLineWidth(1);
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
    if (!m_shrinkToFit || text().isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    const QFont fitted = fittedFont();
    QPainter painter(this);
    drawFrame(&painter);
    painter.setFont(fitted);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(contentsRect().adjusted(margin(), 0, -margin(), 0), int(alignment()), text());
}
