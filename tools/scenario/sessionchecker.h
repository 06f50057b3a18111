// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "correctionchecks.h"
#include "scenariostep.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <string>

class FakeClock;
class ClockProgram;

// Checks, after every step of a session, what must hold whatever the user did: the clock's
// state is sound, the windows show it, and no second is lost or made up. It reads the
// clock's own state and what the windows show, and loads no window while it looks, so it
// never changes the session it checks. Each step is judged against what such a step can
// do to the clock: a wait only shows, a press starts, stops or ends one move, and only a
// new game or an increment changes the time the two players hold between them; an OK of
// the correction window sets what its fields said, or, with a field out of range, nothing.
// While that modal window is shown, a step on another window (a key, a click, a text
// typed, a close box) reaches nothing: every window shows what it showed before. The
// record of the moves gains a row with each move and each correction after the game's
// first start, and agrees with what the faces were given.
class SessionChecker
{
public:
    SessionChecker(ClockProgram &app, const FakeClock &clock);

    // The state the session starts from; a failure, or empty.
    QString begin();
    // The invariants after a step, and the step's effect on the clock.
    QString afterStep(const ScenarioStep &step);

    // The largest distance from a whole second seen in a remaining time, in seconds.
    double largestFraction() const { return m_largestFraction; }

private:
    struct Snapshot
    {
        bool running = false; // the program, not the clock
        bool paused = true;
        bool whiteToMove = true;
        std::int16_t move = 1;
        std::array<double, 2> remaining {}; // seconds
        double periodStart = 0; // seconds
        std::int64_t milliseconds = 0;
        std::string optionsSlot;
        CorrectionView correction;
        // While the correction window is shown: what every loaded window shows, a line a
        // control (windowsShown()).
        QStringList windows;

        ClockFacts facts() const { return {paused, whiteToMove, move, remaining}; }
    };

    Snapshot take() const;
    QString checkInvariants(const Snapshot &now);
    QString checkTransition(const ScenarioStep &step, const Snapshot &before,
                            const Snapshot &after);
    QString checkNewGame(const Snapshot &after);
    QString checkWait(const Snapshot &before, const Snapshot &after);
    QString checkStop(const Snapshot &before, const Snapshot &after);
    QString checkMove(const Snapshot &before, const Snapshot &after);
    QString checkCorrection(const Snapshot &before, const Snapshot &after);
    QString checkBehindModal(const Snapshot &before, const Snapshot &after);
    void startStretch(const Snapshot &now);
    // The record's newest row after a move or a correction, and its length after any step.
    QString checkRecordedMove(int mover, std::int16_t move, std::int64_t used,
                              const Snapshot &after);
    QString checkRecordedCorrection(const Snapshot &after);
    QString checkRecordLength() const;

    // The selected mode as the clock reads it (-1: none), and a field's number; from the
    // Options dialog when it is loaded, else from its stored copy, which fills it.
    int selectedMode() const;
    std::int16_t fieldNumber(int index) const;
    QString faceText(int face) const;
    QString statusText() const;
    QString wholeSeconds(const char *name, double seconds);

    ClockProgram &m_app;
    const FakeClock &m_clock;
    Snapshot m_last;
    // The time both players hold between them, in whole seconds, as the steps since the
    // last new game account for it: a settling takes the time charged, the hourglass
    // gives it to the other player, an increment adds. The long control's increments
    // follow the stages, so each of its moves starts the account afresh.
    std::int64_t m_held = 0;
    // When the running period began, by the virtual clock, in seconds.
    std::int64_t m_periodStart = 0;
    // What each face was last given to show, in seconds, and which faces are flagged.
    std::array<std::int64_t, 2> m_shown {};
    std::array<bool, 2> m_flagged {};
    // Red faces: flagged ones, and faces shown with a time below zero at a new game or a
    // move's end.
    std::array<bool, 2> m_red {};
    double m_largestFraction = 0;
    // The record: the rows it must hold, whether the game has started since its new game
    // (a correction before that is no row), and the seconds the player to move has used on
    // this move in the running periods before the present one.
    std::size_t m_recordRows = 0;
    bool m_gameStarted = false;
    std::int64_t m_turnUsed = 0;
};
