// SPDX-License-Identifier: GPL-3.0-or-later
#include "recordpgn.h"

// Copies the seconds left and used of each move row, in record order, skipping the corrections.
std::vector<PgnClockedMove> pgnClockedMoves(const MoveRecord &record)
{
    std::vector<PgnClockedMove> moves;
    moves.reserve(record.moveCount());
    for (const RecordRow &row : record.rows()) {
        if (row.isMove())
            moves.push_back({row.leftSeconds, row.usedSeconds});
    }
    return moves;
}
