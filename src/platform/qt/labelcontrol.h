// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/olecolor.h"
#include "platform/qt/glyphcache.h"

#include <QLabel>

class QPainter;

// The label control the windows are built of: a caption, a stored background and text
// colour (system colours resolve to the palette only when painted), transparent or
// opaque, a single border or none, and a click that carries the label's index. A write
// that leaves the control as it was repaints nothing: the tick writes the same caption
// four times a second.
class LabelControl : public QLabel
{
    Q_OBJECT

public:
    enum class Fill { Transparent, Opaque };
    enum class Border { None = 0, Single = 1 };

    explicit LabelControl(QWidget *parent, const QString &name, int index = -1);

    int index() const { return m_index; }

    QString caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }

    OleColor backColor() const { return m_backColor; }
    void setBackColor(OleColor color);
    OleColor foreColor() const { return m_foreColor; }
    void setForeColor(OleColor color);

    Fill fill() const { return m_fill; }
    void setFill(Fill fill);

    Border borderStyle() const { return m_border; }
    void setBorderStyle(Border border);

    // A click on the label as a screen reader's press action gives it.
    void click() { Q_EMIT clicked(m_index); }

    // Shrinks the font just enough that the caption fits the width (never grows it).
    void setShrinkToFit(bool shrink);
    // The font the caption is painted in: the label's own, or a smaller one that fits.
    QFont fittedFont() const;

Q_SIGNALS:
    void clicked(int index);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void initStyleOption(QStyleOptionFrame *option) const override;

private:
    void updatePalette();
    void paintFittedCaption(QPainter &painter);
    void paintSingleBorder(QPainter &painter);

    int m_index = -1;
    OleColor m_backColor = Colors::ButtonFace;
    OleColor m_foreColor = Colors::Black;
    Fill m_fill = Fill::Transparent;
    Border m_border = Border::None;
    bool m_shrinkToFit = false;
    // The fitted caption is a face's time, repainted every second in large digits.
    GlyphCache m_glyphCache;
};
