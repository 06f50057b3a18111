// SPDX-License-Identifier: GPL-3.0-or-later
#include "glyphcache.h"

#include <QFontInfo>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Qt renders and keeps glyphs below 64 pixels itself; from a little above that it fills
// their outlines, which is what the cache reproduces. Between the two, and wherever the
// environment moves Qt's limit, drawText is left to do its own work.
constexpr int SmallestOutlinedPixelSize = 66;

// A running face shows some twenty glyphs in a minute: every digit of the seconds, the
// tens of seconds and the rest of its time. The least recently drawn give way beyond
// this, so a long game costs a glyph filled again now and then, not memory.
constexpr qsizetype MaxGlyphs = 24;

// A premultiplied colour times a coverage, rounded as Qt's raster blending rounds it.
QRgb byteMul(QRgb color, uint alpha)
{
    uint redBlue = (color & 0xff00ff) * alpha;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    uint alphaGreen = ((color >> 8) & 0xff00ff) * alpha;
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return alphaGreen | redBlue;
}

// A 26.6 fixed-point coordinate as Qt's text layout rounds it: towards zero.
int toFixed(qreal value)
{
    return static_cast<int>(value * 64);
}

// One line, left to right, that the layout places as drawText would: no breaks, tabs or
// controls, nothing right to left.
bool isPlainLine(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    }
    return !text.isRightToLeft();
}

} // namespace

void GlyphCache::drawText(QPainter &painter, const QRect &rect, int alignment, const QString &text)
{
    const bool first = !m_drawnOnce;
    m_drawnOnce = true;
    if (first || text.isEmpty() || !drawsOutlines(painter) || !isPlainLine(text)) {
        painter.drawText(rect, alignment, text);
        return;
    }
    resetFor(painter);
    m_drawn = m_uses + 1;

    QTextLayout layout(text, painter.font(), painter.device());
    const std::optional<Placement> placement = placeLine(layout, rect, alignment);
    if (!placement) {
        painter.drawText(rect, alignment, text);
        return;
    }
    const PlacedGlyphs placed = placeGlyphs(layout, *placement);
    forgetColoursOffShow();
    // Glyphs filled one by one blend where they share a pixel, while drawText fills them
    // as one shape; two that touch leave the line to drawText.
    if (anyInksMeet(placed)) {
        painter.drawText(rect, alignment, text);
        return;
    }
    blend(painter, placed, placement->clip ? &rect : nullptr);
}

std::optional<GlyphCache::Placement> GlyphCache::placeLine(QTextLayout &layout, const QRect &rect,
                                                           int alignment)
{
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    const bool oneLine = !layout.createLine().isValid();
    layout.endLayout();
    if (!oneLine)
        return std::nullopt;
    const qreal width = line.naturalTextWidth();
    const qreal height = line.ascent() + line.descent();
    const QRectF room(rect);
    qreal xoff = 0;
    qreal yoff = 0;
    if (alignment & Qt::AlignBottom)
        yoff = room.height() - height;
    else if (alignment & Qt::AlignVCenter)
        yoff = (room.height() - height) / 2;
    if (alignment & Qt::AlignRight)
        xoff = room.width() - line.horizontalAdvance();
    else if (alignment & Qt::AlignHCenter)
        xoff = (room.width() - line.horizontalAdvance()) / 2;
    Placement placement;
    placement.x64 = toFixed(room.x() + xoff);
    placement.y64 = toFixed(room.y() + yoff);
    // drawText clips only a text that does not fit its rectangle.
    placement.clip = !room.contains(QRectF(room.x() + xoff, room.y() + yoff, width, height));
    return placement;
}

GlyphCache::PlacedGlyphs GlyphCache::placeGlyphs(const QTextLayout &layout,
                                                 const Placement &placement)
{
    // Copies, not references: a glyph added to the cache may move those already in it.
    // The glyphs filled for this text share one scratch device, given back at the end:
    // glyphs are filled a few times a minute at most, and a device kept for good would
    // hold the better part of a megabyte for nothing.
    PlacedGlyphs placed;
    QImage scratch;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const int font = fontIndex(run.rawFont());
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i) {
            const int x = placement.x64 + qRound(positions[i].x() * 64);
            const int y = placement.y64 + qRound(positions[i].y() * 64);
            const Glyph cached = glyph({font, indexes[i], x, y}, scratch);
            if (!cached.image.isNull())
                placed.append(cached);
        }
    }
    return placed;
}

void GlyphCache::forgetColoursOffShow()
{
    // Only the glyphs on show keep their colours; the rest keep their coverage.
    for (Glyph &kept : m_glyphs) {
        if (kept.lastUse < m_drawn && !kept.coverage.isNull())
            kept.image = QImage();
    }
}

bool GlyphCache::anyInksMeet(const PlacedGlyphs &placed)
{
    for (qsizetype i = 1; i < placed.size(); ++i) {
        for (qsizetype j = 0; j < i; ++j) {
            if (inksMeet(placed[j], placed[i]))
                return true;
        }
    }
    return false;
}

void GlyphCache::blend(QPainter &painter, const PlacedGlyphs &placed, const QRect *clip)
{
    if (clip) {
        painter.save();
        painter.setClipRect(*clip, Qt::IntersectClip);
    }
    for (const Glyph &glyph : placed)
        painter.drawImage(glyph.topLeft, glyph.image);
    if (clip)
        painter.restore();
}

QImage GlyphCache::colored(const QImage &coverage, QRgb color)
{
    QImage image(coverage.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < coverage.height(); ++y) {
        const uchar *from = coverage.constScanLine(y);
        auto *to = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < coverage.width(); ++x)
            to[x] = byteMul(color, from[x]);
    }
    return image;
}

bool GlyphCache::inksMeet(const Glyph &a, const Glyph &b)
{
    const QRect overlap
        = QRect(a.topLeft, a.image.size()).intersected(QRect(b.topLeft, b.image.size()));
    for (int y = overlap.top(); y <= overlap.bottom(); ++y) {
        const auto *rowA = reinterpret_cast<const QRgb *>(a.image.constScanLine(y - a.topLeft.y()));
        const auto *rowB = reinterpret_cast<const QRgb *>(b.image.constScanLine(y - b.topLeft.y()));
        for (int x = overlap.left(); x <= overlap.right(); ++x) {
            if (qAlpha(rowA[x - a.topLeft.x()]) != 0 && qAlpha(rowB[x - b.topLeft.x()]) != 0)
                return true;
        }
    }
    return false;
}

bool GlyphCache::drawsOutlines(const QPainter &painter)
{
    static const bool limitMoved = qEnvironmentVariableIsSet("QT_MAX_CACHED_GLYPH_SIZE");
    if (limitMoved)
        return false;
    // Whole-pixel moves only: a scale or a fraction would change how each glyph falls on
    // the pixels, and a blended glyph is only the glyph drawn in an opaque colour.
    if (!painter.paintEngine() || !painter.paintEngine()->paintDevice())
        return false;
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate || transform.dx() != std::round(transform.dx())
        || transform.dy() != std::round(transform.dy()))
        return false;
    const QPen &pen = painter.pen();
    return pen.style() != Qt::NoPen && pen.brush().style() == Qt::SolidPattern
        && pen.color().alpha() == 255 && painter.opacity() == 1.0
        && painter.compositionMode() == QPainter::CompositionMode_SourceOver
        && painter.fontInfo().pixelSize() >= SmallestOutlinedPixelSize;
}

void GlyphCache::resetFor(const QPainter &painter)
{
    const QRgb color = painter.pen().color().rgba();
    const QPoint translation(qRound(painter.deviceTransform().dx()),
                             qRound(painter.deviceTransform().dy()));
    // The device the pixels land on: a widget's painter draws on its window's backing store.
    const QPaintDevice *device = painter.paintEngine()->paintDevice();
    const QSize deviceSize(device->width(), device->height());
    if (painter.font() == m_font && color == m_color && painter.renderHints() == m_hints
        && translation == m_translation && deviceSize == m_deviceSize)
        return;
    m_translation = translation;
    m_deviceSize = deviceSize;
    m_font = painter.font();
    m_color = color;
    m_hints = painter.renderHints();
    m_fonts.clear();
    m_glyphs.clear();
}

int GlyphCache::fontIndex(const QRawFont &font)
{
    const qsizetype found = m_fonts.indexOf(font);
    if (found >= 0)
        return static_cast<int>(found);
    m_fonts.append(font);
    return static_cast<int>(m_fonts.size() - 1);
}

GlyphCache::Glyph GlyphCache::glyph(const Key &key, QImage &scratch)
{
    ++m_uses;
    auto found = m_glyphs.find(key);
    if (found != m_glyphs.end()) {
        found->lastUse = m_uses;
        if (found->image.isNull() && !found->coverage.isNull())
            found->image = colored(found->coverage, m_color);
        return *found;
    }
    if (m_glyphs.size() >= MaxGlyphs) {
        auto oldest = m_glyphs.begin();
        for (auto it = m_glyphs.begin(); it != m_glyphs.end(); ++it) {
            if (it->lastUse < oldest->lastUse)
                oldest = it;
        }
        m_glyphs.erase(oldest);
    }

    // Filled by Qt as drawText fills it: the same outline at the same place on the device,
    // since even a whole-pixel shift can move a curve's flattening by a level of grey. Only
    // the glyph's pixels, with one of room for its antialiased edge, are kept.
    const QRawFont &font = m_fonts[key.font];
    const QPointF at(key.x64 / 64.0, key.y64 / 64.0);
    const QRect pixels = font.pathForGlyph(key.glyph)
                             .controlPointRect()
                             .translated(at + m_translation)
                             .toAlignedRect()
                             .adjusted(-1, -1, 1, 1)
                             .intersected(QRect(QPoint(0, 0), m_deviceSize));
    Glyph cached;
    cached.lastUse = m_uses;
    if (!pixels.isEmpty()) {
        // Only the glyph's own pixels are drawn on and read back, so only they are cleared.
        if (scratch.width() <= pixels.right() || scratch.height() <= pixels.bottom())
            scratch = QImage(std::max(scratch.width(), pixels.right() + 1),
                             std::max(scratch.height(), pixels.bottom() + 1),
                             QImage::Format_ARGB32_Premultiplied);
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            std::fill_n(reinterpret_cast<QRgb *>(scratch.scanLine(y)) + pixels.left(),
                        pixels.width(), QRgb {0});
        QPainter painter(&scratch);
        painter.setRenderHints(m_hints);
        painter.setPen(QColor::fromRgba(m_color));
        painter.setTransform(QTransform::fromTranslate(m_translation.x(), m_translation.y()));
        QGlyphRun run;
        run.setRawFont(font);
        run.setGlyphIndexes({key.glyph});
        run.setPositions({at});
        painter.drawGlyphRun(QPointF(0, 0), run);
        painter.end();
        cached.image = scratch.copy(pixels);
        cached.topLeft = pixels.topLeft() - m_translation;
        // A glyph is its coverage times the pen's colour, a quarter of the memory; one
        // that does not come back exactly from it is kept as it is.
        const QImage coverage = cached.image.convertToFormat(QImage::Format_Alpha8);
        if (colored(coverage, m_color) == cached.image)
            cached.coverage = coverage;
    }
    return *m_glyphs.insert(key, cached);
}
