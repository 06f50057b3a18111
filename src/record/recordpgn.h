// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "record/moverecord.h"
#include "record/pgnclock.h"

#include <vector>

// The record's moves, in order, as the PGN writer takes them: corrections are no moves.
std::vector<PgnClockedMove> pgnClockedMoves(const MoveRecord &record);
