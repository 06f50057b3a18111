// SPDX-License-Identifier: GPL-3.0-or-later
// The faces' text drawn from cached glyphs must be the very pixels Qt's drawText gives,
// for the texts a face shows, in its colours, fonts and placements.

#include "platform/qt/applicationsetup.h"
#include "platform/qt/fonts.h"
#include "platform/qt/glyphcache.h"
#include "platform/qt/systemcolors.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cstdlib>

namespace {

// A face's caption area: the face less its two-pixel border.
const QRect FaceRoom(2, 2, 325, 101);
// Where the two faces sit in the main window, below its menu bar.
const QPoint WhiteFace(24, 52);
const QPoint BlackFace(448, 52);

struct Difference
{
    int pixels = 0;
    int largest = 0;
};

Difference compare(const QImage &a, const QImage &b)
{
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (p == q)
                continue;
            ++d.pixels;
            d.largest = std::max({d.largest, std::abs(qRed(p) - qRed(q)),
                                  std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return d;
}

} // namespace

class TestGlyphCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUpApplication(); }
    void drawsAsDrawText_data();
    void drawsAsDrawText();

private:
    // One cache for every row, as a face keeps one through its colours and texts.
    GlyphCache m_cache;
};

void TestGlyphCache::drawsAsDrawText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("pointSize");
    QTest::addColumn<QColor>("foreground");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QRect>("room");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QPoint>("offset");

    const QColor black = resolveColor(Colors::Black);
    const QColor red = resolveColor(Colors::Red);
    const QColor white = resolveColor(Colors::White);
    const QColor buttonFace = resolveColor(Colors::ButtonFace);
    const int face = Qt::AlignRight | Qt::AlignVCenter;
    const struct
    {
        const char *name;
        QColor foreground;
        QColor background;
        QPoint offset; // of the face in its window
    } colours[] = {{"black on white", black, white, WhiteFace},
                   {"black on button face", black, buttonFace, BlackFace},
                   {"red on white", red, white, WhiteFace},
                   {"red on button face", red, buttonFace, BlackFace}};
    const QStringList texts
        = {"0.05.00", "0.00.00", "-0.00.05", "25.00.00", "0:05:00", "-0:00:05", "9:59:59", "1"};
    for (const QString &text : texts) {
        for (const auto &colour : colours) {
            for (const qreal size : {72.0, 60.0}) {
                QTest::addRow("%s, %s, %g pt", qPrintable(text), colour.name, size)
                    << text << size << colour.foreground << colour.background << FaceRoom << face
                    << colour.offset;
            }
        }
    }
    // A text with room to spare is not clipped; one centred lands on other fractions.
    QTest::newRow("roomy, centred")
        << QStringLiteral("0.05.00") << 72.0 << black << white << QRect(3, 5, 600, 200)
        << int(Qt::AlignCenter) << QPoint(0, 0);
    QTest::newRow("top left, cut off") << QStringLiteral("25.00.00") << 72.0 << red << white
                                       << QRect(0, 0, 200, 60) << int(Qt::AlignLeft) << WhiteFace;
    // Every digit beside every other, where two inks may meet.
    QTest::newRow("all digits") << QStringLiteral("0123456789.9876543210") << 72.0 << black << white
                                << QRect(1, 1, 1200, 120) << int(Qt::AlignCenter) << QPoint(0, 0);
    QTest::newRow("ones") << QStringLiteral("1.11.11") << 60.0 << red << buttonFace << FaceRoom
                          << face << BlackFace;
    // Small fonts are left to Qt's own glyph cache.
    QTest::newRow("small font") << QStringLiteral("0.05.00") << 24.0 << black << buttonFace
                                << FaceRoom << face << BlackFace;
}

void TestGlyphCache::drawsAsDrawText()
{
    QFETCH(QString, text);
    QFETCH(qreal, pointSize);
    QFETCH(QColor, foreground);
    QFETCH(QColor, background);
    QFETCH(QRect, room);
    QFETCH(int, alignment);
    QFETCH(QPoint, offset);

    QFont font = windowFont({"Arial", 72});
    font.setPointSizeF(pointSize);
    const QSize size(offset.x() + room.right() + 4, offset.y() + room.bottom() + 4);
    const auto draw = [&](auto paint) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(background);
        QPainter painter(&image);
        painter.translate(offset);
        painter.setFont(font);
        painter.setPen(foreground);
        paint(painter);
        painter.end();
        return image;
    };
    const QImage expected = draw([&](QPainter &p) { p.drawText(room, alignment, text); });
    // Drawn three times: the first fills the cache (the very first text a cache is given
    // is drawText's own, so the first case fills it the second time), the last draws only
    // from it.
    for (int round = 0; round < 3; ++round) {
        const QImage cached
            = draw([&](QPainter &p) { m_cache.drawText(p, room, alignment, text); });
        const Difference d = compare(cached, expected);
        QVERIFY2(d.pixels == 0,
                 qPrintable(QStringLiteral("round %1: %2 pixels differ, by up to %3")
                                .arg(round)
                                .arg(d.pixels)
                                .arg(d.largest)));
    }
}

QTEST_MAIN(TestGlyphCache)
#include "test_glyphcache.moc"
