// SPDX-License-Identifier: GPL-3.0-or-later
#include "moverecord.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The engine counts whole seconds; a time too large for the row (some seventy years) is
// kept at the row's limit rather than wrapped round.
std::int32_t rowSeconds(TimeValue value)
{
    // Whole seconds come back from fractions of a day, and a double may give 0.9999 for one
    // second, so the value is rounded before the cast, which alone would cut it to 0.
    const double seconds = std::round(value * kSecondsPerDay);
    constexpr auto Lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto Highest = std::numeric_limits<std::int32_t>::max();
    // NaN fails both comparisons below and would reach the cast, where converting it is undefined;
    // it has to be caught first.
    if (std::isnan(seconds))
        return 0;
    if (seconds <= Lowest)
        return Lowest;
    if (seconds >= Highest)
        return Highest;
    return static_cast<std::int32_t>(seconds);
}

PerSide<std::int32_t> rowFaces(const PerSide<TimeValue> &remaining)
{
    PerSide<std::int32_t> faces;
    for (Side side : BothSides)
        faces[side] = rowSeconds(remaining[side]);
    return faces;
}

} // namespace

void MoveRecord::runStateChanged(RunState state)
{
    // Other states leave the flag alone, so a pause does not end the record; newGame clears it.
    if (state == RunState::Running)
        m_started = true;
}

void MoveRecord::moveEnded(const MoveEnded &move)
{
    RecordRow row;
    row.kind = move.mover == Side::White ? RecordRow::Kind::WhiteMove : RecordRow::Kind::BlackMove;
    row.moveNumber = move.moveNumber;
    row.usedSeconds = rowSeconds(move.used);
    row.leftSeconds = rowSeconds(move.moverLeft);
    row.faceSeconds = rowFaces(move.remaining);
    append(row);
}

void MoveRecord::corrected(const CorrectionMade &correction)
{
    if (!m_started)
        return;
    RecordRow row;
    row.kind = RecordRow::Kind::Correction;
    row.moveNumber = correction.after.moveNumber;
    row.faceSeconds = rowFaces(correction.after.remaining);
    append(row);
}

void MoveRecord::newGame(const GameSetup &setup)
{
    m_setup = setup;
    m_rows.clear();
    // clear alone may keep the memory of a long game; this asks for it back.
    m_rows.shrink_to_fit();
    m_moveCount = 0;
    // These are indices into m_rows and would point at nothing once the rows are gone.
    for (Side side : BothSides)
        m_longest[side].clear();
    m_started = false;
    if (m_observer)
        m_observer->recordCleared();
}

void MoveRecord::append(const RecordRow &row)
{
    m_rows.push_back(row);
    if (row.isMove()) {
        ++m_moveCount;
        noteLongest(m_rows.size() - 1);
    }
    // Told last, so an observer that asks for the count or the longest moves finds the new row
    // already in them.
    if (m_observer)
        m_observer->rowAppended(m_rows.size() - 1);
}

void MoveRecord::noteLongest(std::size_t index)
{
    const RecordRow &row = m_rows[index];
    std::vector<std::size_t> &longest = m_longest[row.mover()];
    // Kept sorted, longest first; a later move goes after an equal earlier one.
    const auto place = std::find_if(longest.begin(), longest.end(), [&](std::size_t other) {
        // With 30, 20, 20 kept, a new 25 goes second and the last 20 drops out; a new 20 goes
        // fourth and is dropped itself.
        return m_rows[other].usedSeconds < row.usedSeconds;
    });
    longest.insert(place, index);
    if (longest.size() > LongestCount)
        longest.pop_back();
}
