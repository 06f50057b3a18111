// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/clockevents.h"
#include "engine/side.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

// One row of the record: a player's move or an arbiter's correction, in the clock's whole
// seconds. Kept small, since a game of 32767 moves keeps 65534 of them.
struct RecordRow
{
    enum class Kind : std::uint8_t { WhiteMove, BlackMove, Correction };

    // On a correction's row the used and left times are unused.
    std::int32_t usedSeconds = 0;
    std::int32_t leftSeconds = 0;
    PerSide<std::int32_t> faceSeconds {};
    std::int16_t moveNumber = 1;
    Kind kind = Kind::WhiteMove;

    bool isMove() const { return kind != Kind::Correction; }
    Side mover() const { return kind == Kind::BlackMove ? Side::Black : Side::White; }
};

// The record of one game's moves and corrections, from the game's first start until the
// next new game, as the clock session tells them. It keeps only its rows: nothing is
// stored per tick and no setting is read; a window that shows it is told of each change.
class MoveRecord final : public ClockEvents
{
public:
    // The one window that follows the record live.
    class Observer
    {
    public:
        virtual void rowAppended(std::size_t index) = 0;
        virtual void recordCleared() = 0;

    protected:
        ~Observer() = default;
    };

    // How many of each player's longest moves the record keeps track of.
    static constexpr std::size_t LongestCount = 3;

    void setObserver(Observer *observer) { m_observer = observer; }
    // A window going away lets go of the record, unless a newer one has taken its place.
    void forgetObserver(const Observer *observer)
    {
        if (m_observer == observer)
            m_observer = nullptr;
    }

    const std::deque<RecordRow> &rows() const { return m_rows; }
    std::size_t moveCount() const { return m_moveCount; }
    // The setting of the game the record belongs to.
    const GameSetup &setup() const { return m_setup; }
    // The indices of a player's longest moves, longest first (the earlier of two equal
    // ones first); at most LongestCount.
    const std::vector<std::size_t> &longestMoves(Side side) const { return m_longest[side]; }
    // The memory the rows take, for the long runs that hold the rest of the program's
    // memory flat.
    std::size_t bytes() const { return m_rows.size() * sizeof(RecordRow); }

    // ClockEvents
    void runStateChanged(RunState state) override;
    void moveEnded(const MoveEnded &move) override;
    void corrected(const CorrectionMade &correction) override;
    void newGame(const GameSetup &setup) override;

private:
    void append(const RecordRow &row);
    void noteLongest(std::size_t index);

    // Rows are added in blocks and never moved, so the record grows by its rows alone, with
    // no copy of a whole game at each doubling and no freed copies left behind.
    std::deque<RecordRow> m_rows;
    std::size_t m_moveCount = 0;
    PerSide<std::vector<std::size_t>> m_longest;
    GameSetup m_setup;
    // A game's record begins at its first start: a correction before it is no row.
    bool m_started = false;
    Observer *m_observer = nullptr;
};
