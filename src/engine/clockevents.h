// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What happened to the clock, told as it happens, for whatever follows the game rather than
// the faces: keeping the screen awake, saying a flag as a flag. Each is told at the moment
// the clock writes it to the display, so a listener never has to read a caption or compare
// a status text.
class ClockEvents
{
public:
    enum class RunState { Stopped, Running };

    // Every start and stop, a new game's stop included (also when the clock stood already).
    virtual void runStateChanged(RunState) { }
    // A face is flagged, on each tick that finds it so; told just before the status says
    // "Tempo!".
    virtual void flagFell(int) { }
    // A new game has been set up, its faces shown.
    virtual void newGame() { }

protected:
    ~ClockEvents() = default;
};
