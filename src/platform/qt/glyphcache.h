// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPoint>
#include <QRawFont>
#include <QSize>
#include <QVarLengthArray>

#include <optional>

class QRect;
class QString;
class QTextLayout;

// Draws one line of text as QPainter::drawText does, from images of its glyphs rendered
// once. Qt keeps rendered glyphs only for small fonts and fills the outlines of larger
// ones on every paint; a clock face redrawn each second in 72 pt digits would fill the
// same few outlines again and again. Each glyph is filled once, by Qt itself, at the
// fraction of a pixel where the line puts it, and is then only blended in: the pixels
// are those drawText gives. The first text a cache is given is drawText's own: a face's
// first paint belongs to the program's first frame, and filling each glyph apart costs
// more than drawing the line; its glyphs are filled when it next paints.
class GlyphCache
{
public:
    // Draws `text` in the painter's font and pen inside `rect`, placed by `alignment`.
    void drawText(QPainter &painter, const QRect &rect, int alignment, const QString &text);

private:
    // A glyph of one of the fonts seen, at its place on the painter, in 1/64 pixel.
    struct Key
    {
        int font;
        quint32 glyph;
        int x64;
        int y64;
        friend bool operator==(const Key &, const Key &) = default;
        friend size_t qHash(const Key &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.font, key.glyph, key.x64, key.y64);
        }
    };

    struct Glyph
    {
        QImage image; // the glyph filled in the pen's colour on transparent; null off the device
        QImage coverage; // its alpha alone, where that gives the image back
        QPoint topLeft; // where the image goes on the painter
        quint64 lastUse = 0;
    };

    // Where a line goes on the painter: its origin in 1/64 pixel, and whether it is clipped
    // to its rectangle.
    struct Placement
    {
        int x64 = 0;
        int y64 = 0;
        bool clip = false;
    };
    using PlacedGlyphs = QVarLengthArray<Glyph, 16>;

    // Lays the text out as one line, placed as drawText places it: left aligned at the
    // layout's origin, then moved by the alignment; its origin rounded to 1/64 pixel. None
    // when the text takes more than one line.
    static std::optional<Placement> placeLine(QTextLayout &layout, const QRect &rect,
                                              int alignment);
    // The line's glyphs, each from the cache or filled for it now, in the line's order;
    // none of those that fall off the device.
    PlacedGlyphs placeGlyphs(const QTextLayout &layout, const Placement &placement);
    void forgetColoursOffShow();
    static bool anyInksMeet(const PlacedGlyphs &placed);
    // Blends the placed glyphs in, inside `clip` if there is one.
    static void blend(QPainter &painter, const PlacedGlyphs &placed, const QRect *clip);

    static bool drawsOutlines(const QPainter &painter);
    static QImage colored(const QImage &coverage, QRgb color);
    static bool inksMeet(const Glyph &a, const Glyph &b);
    void resetFor(const QPainter &painter);
    int fontIndex(const QRawFont &font);
    // `scratch` is the device glyphs are filled on, grown as needed, for one text.
    Glyph glyph(const Key &key, QImage &scratch);

    QFont m_font;
    QRgb m_color = 0;
    QPainter::RenderHints m_hints;
    QPoint m_translation; // of the painter on its device
    QSize m_deviceSize;
    QList<QRawFont> m_fonts;
    QHash<Key, Glyph> m_glyphs;
    quint64 m_uses = 0;
    quint64 m_drawn = 0; // the first use of the text drawn last
    bool m_drawnOnce = false;
};
