// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scenariostep.h"

#include "app/correctionfields.h"

#include <QString>

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>

class ClockProgram;

// The correction window as the random sessions and their checker meet it: what it shows,
// read without loading it; what must hold when it opens and when its OK is given; and the
// steps a user takes in it.

struct CorrectionView
{
    bool loaded = false;
    bool shown = false;
    CorrectionTexts texts;
    std::array<bool, 2> ranOut {}; // the word beside a time run out
};
CorrectionView viewCorrection(ClockProgram &app);

// The clock's state as the checks compare it, the times in seconds.
struct ClockFacts
{
    bool paused = true;
    bool whiteToMove = true;
    int move = 1;
    std::array<double, 2> remaining {};
};

// Its OK, or Enter while it is shown.
bool confirmsCorrection(const ScenarioStep &step);

// What the fields say, read as an arbiter means them, when every one is sound.
struct TypedCorrection
{
    std::array<std::int64_t, 2> seconds {};
    int move = 1;
    bool whiteToMove = true;
};
std::optional<TypedCorrection> typedCorrection(const CorrectionTexts &texts);

// The window just opened shows the clock's state, a time past its flag as 0, 0, 0 with the
// word beside it (as for a flagged face); a failure, or empty.
QString checkCorrectionOpened(const CorrectionView &view, const ClockFacts &clock,
                              const std::array<bool, 2> &flagged);

// An OK: a field out of range applies nothing and leaves the window open; otherwise the
// window closes on a stopped clock that holds what the fields said, and the status says so.
// A failure, or empty; `applied` is set when the correction took.
QString checkCorrectionConfirmed(const CorrectionView &before, const ClockFacts &beforeClock,
                                 const CorrectionView &after, const ClockFacts &afterClock,
                                 const QString &status, std::optional<TypedCorrection> *applied);

// The next step of a user at the correction window: sound and unsound values typed, +2 min,
// the player to move, OK or Enter, Annulla, Escape or the close box. A step that raises a
// message box comes after its answer, which is returned first with the step queued.
QString randomCorrectionStep(const CorrectionTexts &texts, std::mt19937_64 &random,
                             std::deque<QString> *queued);
