// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/localeconventions.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <cstdint>

class MoveRecord;

// The record as a chart, drawn in the clock's own colours and fonts: above, each player's
// time left after each move, the lines a player reads the game's time trouble from; below,
// the time each move used. Moves run from left to right, corrections aside. A game too long
// for one pixel a move is drawn a pixel column at a time (its last time left, its longest
// move), so a paint costs the same at move 30 as at move 30,000 but for one pass over the
// rows. It is drawn again at most RedrawMilliseconds after a change, and no more often, so
// moves coming fast in a long game cost it a pass over the rows a few times a second, not
// one a move. Its text alternative names each player's longest moves.
class RecordChart final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int RedrawMilliseconds = 250;

    RecordChart(const MoveRecord &record, LocaleConventions locale, QWidget *parent);

    // The record has changed: the chart is drawn again and its text alternative follows.
    void recordChanged();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Panel;
    void drawPanelFrame(class QPainter &painter, const Panel &panel) const;
    void drawMoveAxis(QPainter &painter, const QRect &area, std::size_t moves) const;
    QString timeLabel(std::int64_t seconds) const;

    void redraw();

    const MoveRecord &m_record;
    LocaleConventions m_locale;
    // When the chart was last asked to redraw, and the redraw that waits for its turn.
    QElapsedTimer m_redrawn;
    QTimer m_waitingRedraw;
};
