// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/clockcorrection.h"

#include <array>
#include <optional>
#include <string>

// The fields of the correction window as text, and what they mean: each player's remaining
// time in hours, minutes and seconds, the move number and the player to move. Filling them
// from the clock, adding the two minutes of a penalty and checking them before anything is
// applied are plain functions, so the window only moves text in and out of its boxes.
struct CorrectionTexts
{
    std::array<std::string, 2> hours;
    std::array<std::string, 2> minutes;
    std::array<std::string, 2> seconds;
    std::string move;
    Side playerToMove = Side::White;
};

// One field of the window: a part of a player's time, or the move number.
struct CorrectionField
{
    enum Kind { Hours, Minutes, Seconds, Move };
    Kind kind = Move;
    int player = -1; // 0 White, 1 Black; -1 for the move number

    bool operator==(const CorrectionField &) const = default;
};

// A field that holds no whole number in its range: which one, and what the user is told.
struct CorrectionRefusal
{
    CorrectionField field;
    std::string message;
};

// The ranges the fields take. Hours go to 99: a day or more shows on a face as it already
// does, "26.00.00".
constexpr int HighestCorrectionHours = 99;
constexpr int HighestCorrectionMove = 32767;

// How a field is named to the user and to a screen reader: "Bianco, ore", "Numero di mossa".
std::string correctionFieldName(const CorrectionField &field);

// The fields as the window opens on the clock's present state. A time below zero (a face
// past its flag) opens as 0, 0, 0.
CorrectionTexts correctionTexts(const ClockCorrection &state);

// Whether the face's time has run out: flagged, or below zero. The window says so beside it.
bool correctionTimeRanOut(const ClockCorrection &state, Side player);

// Checks every field, the times first, White before Black, then the move number. All sound:
// the correction they give; otherwise the first field that fails.
struct CorrectionCheck
{
    std::optional<ClockCorrection> correction;
    std::optional<CorrectionRefusal> refusal;
};
CorrectionCheck checkCorrectionTexts(const CorrectionTexts &texts);

// Adds `minutes` to the player's time in the fields, written back with the carries made and
// no further than 99.59.59, the longest time they take. A part of that time that is no sound
// number is refused, and the fields stay as they were.
std::optional<CorrectionRefusal> addCorrectionMinutes(CorrectionTexts &texts, int player,
                                                      int minutes);
