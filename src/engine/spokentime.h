// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/side.h"
#include "platform/timevalue.h"

#include <array>
#include <string>

// A face's time in words, for a screen reader: "Bianco 4 minuti e 32 secondi",
// "Nero 1 ora e 5 minuti", and a time run out as such, "Nero: tempo scaduto da 16 secondi".
// Counted to the whole second the face shows; zero parts are left out.
std::string spokenDuration(std::int64_t seconds);
std::string spokenFace(Side face, TimeValue remaining, bool flagged);

// What the times key says: both faces' words as they were last shown, the move number as
// shown and whose turn it is, "Bianco 4 minuti e 32 secondi, Nero 3 minuti e 10 secondi,
// mossa 12, tocca al Nero".
std::string spokenTimes(const PerSide<std::string> &faceWords, const std::string &moveNumber,
                        Side toMove);
