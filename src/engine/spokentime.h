// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/timevalue.h"

#include <string>

// A face's time in words, for a screen reader: "Bianco 4 minuti e 32 secondi",
// "Nero 1 ora e 5 minuti", and a time run out as such, "Nero: tempo scaduto da 16 secondi".
// Counted to the whole second the face shows; zero parts are left out.
std::string spokenDuration(std::int64_t seconds);
std::string spokenFace(int face, TimeValue remaining, bool flagged);
