// SPDX-License-Identifier: GPL-3.0-or-later
#include "recordchart.h"

#include "platform/olecolor.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/fonts.h"
#include "platform/qt/systemcolors.h"
#include "record/moverecord.h"
#include "record/recordtext.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// The players' colours: White's line is white, as its face; Black's is the orange of the
// main window's slogans, which reads on the same black ground.
QColor sideColor(Side side)
{
    // Draws two stacked charts from a move record and limits how often they are redrawn.
    // recordChanged() either redraws at once or starts a single-shot timer, and both ways end in
    // redraw(), which only schedules paintEvent(). Each paint works from the record afresh: it
    // finds the time spans, lays out two Panels, fits their ticks, draws frames and axis, then
    // gathers the moves into pixel columns and draws those. Nothing computed for one paint is kept
    // for the next.
    return resolveColor(side == Side::White ? Colors::White : Colors::Orange);
}

// A tick step for a time axis that spans `seconds`: whole seconds, minutes or hours that a
// player reads at a glance, and no more steps than `most`.
std::int64_t timeStep(std::int64_t seconds, int most)
{
    // The steps must stay in ascending order, since the first that fits is taken. For 5400 seconds
    // and at most 6 steps, 600 gives 9 and is passed over, while 900 gives 6 and is returned.
    static constexpr std::array<std::int64_t, 17> Steps {
        1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600, 7200, 18000, 36000, 86400};
    // Keeps the division by `most` below from dividing by zero when a panel is too low for even
    // one label.
    most = std::max(1, most);
    for (std::int64_t step : Steps) {
        if (seconds / step <= most)
            return step;
    }
    // Beyond the table the step is a whole number of days. For 1,000,000 seconds and at most 5
    // steps, 200,000 / 86,400 is 2, plus one makes 3 days.
    return (seconds / most / 86400 + 1) * 86400;
}

constexpr int Gap = 6;

} // namespace

// One of the two charts: its plot area and the times its vertical axis spans.
struct RecordChart::Panel
{
    QString title;
    QRect plot;
    // high must stay above low, because y() divides by their difference; fitTicks() keeps it so.
    std::int64_t low = 0;
    std::int64_t high = 1;
    std::int64_t step = 1;

    // The axis runs from tick to tick, as many as the panel's height holds labels for.
    void fitTicks(int labelHeight)
    {
        // Each label gets one and a half times its height: labels 16 pixels high in a plot of 150
        // allow 150 / 24 = 6 steps.
        step = timeStep(high - low, plot.height() / std::max(1, labelHeight * 3 / 2));
        // Rounds up to a whole step: 5000 with a step of 900 becomes 5400.
        high = (high + step - 1) / step * step;
        // Integer division truncates towards zero, so a negative low is negated, rounded up and
        // negated again: -100 with a step of 900 becomes -900, and the axis still covers it.
        low = low < 0 ? -((-low + step - 1) / step * step) : low;
        if (high <= low)
            high = low + step;
    }

    double y(std::int64_t seconds) const
    {
        // The share runs from 0 at low to 1 at high and is subtracted from the bottom, as widget
        // coordinates grow downwards.
        const double share = static_cast<double>(seconds - low) / static_cast<double>(high - low);
        return plot.bottom() - share * plot.height();
    }
};

// The record is held by reference, not copied, so it must outlive the chart.
RecordChart::RecordChart(const MoveRecord &record, LocaleConventions locale, QWidget *parent)
    : QWidget(parent), m_record(record), m_locale(std::move(locale))
{
    setObjectName(QStringLiteral("Grafico"));
    setFont(windowFont({"MS Sans Serif", 8.25}));
    // Qt no longer clears the background before a paint, so paintEvent() has to fill the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    Accessibility::setRole(this, QAccessible::Chart);
    setAccessibleName(QStringLiteral("Grafico dei tempi"));
    m_waitingRedraw.setSingleShot(true);
    connect(&m_waitingRedraw, &QTimer::timeout, this, &RecordChart::redraw);
    // No redraw has happened yet, so this call sets the description and redraws without waiting.
    recordChanged();
}

void RecordChart::recordChanged()
{
    // The text alternative takes no pass over the rows: it follows every change at once.
    const QString alternative = QString::fromStdString(RecordText::longestMovesSentence(m_record));
    if (accessibleDescription() != alternative)
        setAccessibleDescription(alternative);
    // The waiting redraw will read the record as it is by then, so it covers this change too.
    // Restarting the timer here could put the redraw off for as long as changes keep coming.
    if (m_waitingRedraw.isActive())
        return;
    // An elapsed timer that was never started counts as a full interval. A change 100 ms after the
    // last redraw waits the remaining 150 ms.
    const qint64 since = m_redrawn.isValid() ? m_redrawn.elapsed() : RedrawMilliseconds;
    if (since >= RedrawMilliseconds)
        redraw();
    else
        m_waitingRedraw.start(static_cast<int>(RedrawMilliseconds - since));
}

void RecordChart::redraw()
{
    // The interval is measured from the request, not from the paint, which Qt delivers later and
    // may merge with others.
    m_redrawn.start();
    update();
}

QSize RecordChart::sizeHint() const
{
    return {620, 300};
}

QSize RecordChart::minimumSizeHint() const
{
    return {320, 200};
}

QString RecordChart::timeLabel(std::int64_t seconds) const
{
    return QString::fromStdString(RecordText::timeCell(seconds, m_locale));
}

void RecordChart::drawPanelFrame(QPainter &painter, const Panel &panel) const
{
    const QFontMetrics metrics = painter.fontMetrics();
    painter.setPen(resolveColor(Colors::ButtonFace));
    painter.drawText(panel.plot.left(), panel.plot.top() - metrics.descent() - 2, panel.title);

    const std::int64_t step = panel.step;
    // fitTicks() must have run, so that step is positive and a negative low is a tick itself. A
    // positive low between ticks would start the loop one tick too early, which the check below
    // skips.
    for (std::int64_t tick = (panel.low / step) * step; tick <= panel.high; tick += step) {
        if (tick < panel.low)
            continue;
        const int y = static_cast<int>(panel.y(tick));
        // Zero gets a solid red line, so that times below it stand out from those above.
        painter.setPen(QPen(resolveColor(tick == 0 ? Colors::Red : Colors::Grey), 0,
                            tick == 0 ? Qt::SolidLine : Qt::DotLine));
        painter.drawLine(panel.plot.left(), y, panel.plot.right(), y);
        painter.setPen(resolveColor(Colors::ButtonFace));
        const QRect label(0, y - metrics.height() / 2, panel.plot.left() - Gap, metrics.height());
        painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, timeLabel(tick));
    }
    painter.setPen(resolveColor(Colors::Grey));
    // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and
    // height, so shrinking it keeps the frame inside the plot.
    painter.drawRect(panel.plot.adjusted(0, 0, -1, -1));
}

void RecordChart::drawMoveAxis(QPainter &painter, const QRect &area, std::size_t moves) const
{
    // A few moves' numbers under the lower chart, as the counter showed them.
    const QFontMetrics metrics = painter.fontMetrics();
    painter.setPen(resolveColor(Colors::ButtonFace));
    // Each label is allowed twice the width of five digits, within 1 to 6 labels: 560 pixels with
    // 40-pixel digits would hold 7, so 6 are used.
    const int labels = std::max(
        1, std::min(6, area.width() / (metrics.horizontalAdvance(QStringLiteral("00000")) * 2)));
    std::vector<std::size_t> wanted;
    // Spreads the labels evenly from the first move to the last: 6 labels over 81 moves fall on
    // indexes 0, 16, 32, 48, 64 and 80. A single label takes index 0, which avoids dividing by
    // zero.
    for (int i = 0; i < labels && moves > 0; ++i)
        wanted.push_back(labels == 1 ? 0
                                     : (moves - 1) * static_cast<std::size_t>(i) / (labels - 1));
    std::size_t move = 0;
    std::size_t next = 0;
    int lastNumber = 0;
    for (const RecordRow &row : m_record.rows()) {
        if (!row.isMove())
            continue;
        // White's and Black's half of a move share its number: it is written once.
        if (next < wanted.size() && wanted[next] == move && row.moveNumber == lastNumber)
            ++next;
        // With fewer moves than labels an index occurs more than once. The loop steps past all its
        // repeats, since one left behind would match no later move and block the labels after it.
        while (next < wanted.size() && wanted[next] == move) {
            lastNumber = row.moveNumber;
            // The half puts the mark in the middle of the move's slot, the same position
            // paintEvent() uses to choose a column, so numbers and bars line up.
            const double x = area.left()
                + (static_cast<double>(move) + 0.5) * area.width() / static_cast<double>(moves);
            const QString number = QString::number(row.moveNumber);
            const int width = metrics.horizontalAdvance(number);
            painter.drawLine(QPointF(x, area.bottom() + 1), QPointF(x, area.bottom() + 4));
            painter.drawText(QPointF(std::clamp(x - width / 2.0, 0.0,
                                                static_cast<double>(this->width() - width)),
                                     area.bottom() + 4 + metrics.ascent()),
                             number);
            ++next;
        }
        ++move;
    }
    painter.drawText(QRect(area.left(), area.bottom() + 4, area.width(), metrics.height()),
                     Qt::AlignHCenter | Qt::AlignTop,
                     moves == 0 ? QStringLiteral("Nessuna mossa registrata") : QString());
}

void RecordChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), resolveColor(Colors::Black));
    const QFontMetrics metrics = painter.fontMetrics();

    // The time spans of the two charts, in one pass over the rows.
    const std::size_t moves = m_record.moveCount();
    // These starting values are the smallest spans shown: a minute of time left and ten seconds of
    // time used. The lower bound of time left drops below zero only when a face does.
    std::int64_t lowLeft = 0;
    std::int64_t highLeft = 60;
    std::int64_t lowUsed = 0;
    std::int64_t highUsed = 10;
    for (const RecordRow &row : m_record.rows()) {
        // Both faces count, so the axis reaches the times the game started from.
        for (Side side : BothSides) {
            lowLeft = std::min<std::int64_t>(lowLeft, row.faceSeconds[side]);
            highLeft = std::max<std::int64_t>(highLeft, row.faceSeconds[side]);
        }
        if (row.isMove())
            highUsed = std::max<std::int64_t>(highUsed, row.usedSeconds);
    }
    // Room for an hour more than the widest time: the axis may end on the next tick above it.
    const int labelWidth
        = metrics.horizontalAdvance(timeLabel(-(std::max(highLeft, -lowLeft) + 3600))) + Gap * 2;
    const int legendHeight = metrics.height() + Gap;
    const int titleHeight = metrics.height() + 2;
    const int axisHeight = metrics.height() + 6;
    const int left = labelWidth;
    // At least one pixel, however narrow the widget: the column lookup below subtracts one from
    // this count.
    const int width = std::max(1, this->width() - left - Gap * 2);
    const int plotsHeight
        = std::max(2, height() - legendHeight - 2 * titleHeight - axisHeight - Gap * 2);
    const int upperHeight = plotsHeight * 3 / 5;

    Panel upper {QStringLiteral("Tempo rimasto"),
                 QRect(left, legendHeight + titleHeight, width, std::max(1, upperHeight)), lowLeft,
                 highLeft};
    Panel lower {QStringLiteral("Tempo usato per mossa"),
                 QRect(left, upper.plot.bottom() + Gap + titleHeight, width,
                       std::max(1, plotsHeight - upperHeight)),
                 lowUsed, highUsed};
    // Must come before any call to y() or drawPanelFrame(), which use the rounded bounds and the
    // step.
    upper.fitTicks(metrics.height());
    lower.fitTicks(metrics.height());

    // The legend, at the top right.
    int x = this->width() - Gap;
    // The legend is laid out from right to left, so Black comes first here and White ends up on
    // its left.
    for (Side side : {Side::Black, Side::White}) {
        const QString name = QString::fromLatin1(sideName(side).data(),
                                                 static_cast<qsizetype>(sideName(side).size()));
        x -= metrics.horizontalAdvance(name);
        painter.setPen(resolveColor(Colors::ButtonFace));
        painter.drawText(x, Gap + metrics.ascent(), name);
        x -= 22;
        painter.fillRect(x, Gap + metrics.ascent() / 2, 16, 3, sideColor(side));
        x -= 2 * Gap;
    }

    drawPanelFrame(painter, upper);
    drawPanelFrame(painter, lower);
    drawMoveAxis(painter, lower.plot, moves);
    // Leaves before the width is divided by the number of moves.
    if (moves == 0)
        return;

    // Each pixel column holds a player's last time left and longest move within it.
    const auto columns = static_cast<std::size_t>(width);
    const double perMove = static_cast<double>(width) / static_cast<double>(moves);
    struct Column
    {
        bool hasLeft = false;
        std::int32_t left = 0;
        // -1 means that no move fell in this column, as 0 is a real time used.
        std::int32_t used = -1;
    };
    PerSide<std::vector<Column>> drawn;
    for (Side side : BothSides)
        drawn[side].resize(columns);
    std::size_t move = 0;
    for (const RecordRow &row : m_record.rows()) {
        if (!row.isMove())
            continue;
        // With 1200 moves on 600 pixels each move is half a pixel wide: moves 0 and 1 fall in
        // column 0, move 2 in column 1. The minimum keeps the last move inside the vector whatever
        // the rounding.
        const auto column = std::min(
            columns - 1, static_cast<std::size_t>((static_cast<double>(move) + 0.5) * perMove));
        Column &c = drawn[row.mover()][column];
        c.hasLeft = true;
        // Rows are read in order, so overwriting leaves the column's last time, while the time
        // used keeps its maximum.
        c.left = row.leftSeconds;
        c.used = std::max(c.used, row.usedSeconds);
        ++move;
    }

    painter.setRenderHint(QPainter::Antialiasing);
    const double barWidth = std::clamp(perMove * 0.8, 1.0, 24.0);
    for (Side side : BothSides) {
        const QColor color = sideColor(side);
        QPolygonF line;
        for (std::size_t column = 0; column < columns; ++column) {
            const Column &c = drawn[side][column];
            const double cx = left + static_cast<double>(column) + 0.5;
            // A column without a move of this player adds no point, so the line runs straight on
            // to the next one.
            if (c.hasLeft)
                line << QPointF(cx, upper.y(c.left));
            if (c.used >= 0) {
                const double top = lower.y(c.used);
                // The bar reaches bottom() + 1 because bottom() is the last pixel row inside the
                // plot; a move of 0 seconds still shows as one pixel.
                painter.fillRect(QRectF(cx - barWidth / 2, top, barWidth,
                                        std::max(1.0, lower.plot.bottom() + 1 - top)),
                                 color);
            }
        }
        painter.setPen(QPen(color, 2));
        painter.drawPolyline(line);
        // Dots mark the single moves while there are few of them, and make a lone point visible,
        // which a polyline alone would not.
        if (line.size() < 40) {
            painter.setBrush(color);
            for (const QPointF &point : line)
                painter.drawEllipse(point, 2.5, 2.5);
            painter.setBrush(Qt::NoBrush);
        }
    }
}
