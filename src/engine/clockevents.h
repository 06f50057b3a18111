// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/clockcorrection.h"
#include "engine/side.h"
#include "engine/timecontrol.h"
#include "platform/timevalue.h"

#include <cstdint>

// The end of a move, as the clock counted it: whole seconds of the engine, never the wall
// clock.
struct MoveEnded
{
    Side mover = Side::White;
    // The move number as the counter showed it for this move.
    std::int16_t moveNumber = 1;
    // The running periods since the turn began (or since the last correction), stops
    // excluded, before any increment.
    TimeValue used = 0;
    // The mover's time after the move: the increment or a stage's time included; in the
    // hourglass the mover's settled time.
    TimeValue moverLeft = 0;
    // Both faces after the move, the hourglass's credit on the opponent's face included.
    PerSide<TimeValue> remaining {};
};

// An arbiter's correction of the stopped clock, as it was and as it became.
struct CorrectionMade
{
    ClockCorrection before;
    ClockCorrection after;
};

// The time control a new game was set up with, in whole seconds, read once at the new game
// so that whatever follows the game never has to read the settings.
struct GameSetup
{
    TimeControl::Mode mode = TimeControl::RapidBlitz;
    std::int64_t rapidSeconds = 300;
    std::int64_t rapidIncrement = 0;
    std::int64_t hourglassSeconds = 0;
    // The long control: the last moves of the first two stages (A, and B as a move
    // number), each stage's time and each stage's increment.
    std::int32_t firstStageEnd = 0;
    std::int32_t secondStageEnd = 0;
    std::array<std::int64_t, 3> stageSeconds {};
    std::array<std::int64_t, 3> stageIncrements {};
};

// What happened to the clock, told as it happens, for whatever follows the game rather than
// the faces: keeping the screen awake, the spoken messages, the record of the moves. Each is
// told at the moment the clock writes it to the display, so a listener never has to read a
// caption or compare a status text.
class ClockEvents
{
public:
    enum class RunState { Stopped, Running };

    // Every start and stop, a new game's stop included (also when the clock stood already).
    virtual void runStateChanged(RunState) { }
    // A player's move ended while the clock ran.
    virtual void moveEnded(const MoveEnded &) { }
    // A player's flag fell: told once, on the tick that first finds the face out of time,
    // just before the status says "Tempo!". A correction lets it fall again.
    virtual void flagFell(Side) { }
    // An arbiter's correction was applied, also one that changed nothing.
    virtual void corrected(const CorrectionMade &) { }
    // A new game has been set up, its faces shown: also the game the start-up sets.
    virtual void newGame(const GameSetup &) { }

protected:
    ~ClockEvents() = default;
};
