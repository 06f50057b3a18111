// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/clockcorrection.h"
#include "engine/moveincrement.h"
#include "engine/side.h"
#include "platform/localeconventions.h"
#include "platform/timevalue.h"

#include <cstdint>

// The clock's state as it stands, read only: the fields the engine keeps, by their names.
struct ClockState
{
    bool InPausa = true;
    bool TurnoBianco = true;
    TimeValue InizioTurno = 0;
    PerSide<TimeValue> TempoResiduo {fromSeconds(300), fromSeconds(300)};
    std::int16_t NumeroMossa = 1;

    bool isRunning() const { return !InPausa; }
    // The player whose face runs, or runs at the next start.
    Side sideToMove() const { return TurnoBianco ? Side::White : Side::Black; }

    friend bool operator==(const ClockState &, const ClockState &) = default;
};

class ClockDisplay;
class ClockEvents;
class SignalSlots;
class SteadyClock;
class TimeControl;
struct GameSetup;

// The chess clock itself: the two remaining times, whose turn it is, whether the clock
// runs and the move number, with the four operations that change them. It reads time,
// settings and the options slot through narrow interfaces, writes only the display and
// tells what happened as events.
class ClockEngine
{
public:
    ClockEngine(const SteadyClock &clock, TimeControl &settings, ClockDisplay &display,
                SignalSlots &slots, LocaleConventions locale, ClockEvents &events);

    // The press of label `Etichetta(indice)`: a face ends its move, 7 toggles the clock.
    void PremiEtichetta(std::int16_t indice);
    void CambiaPausa();
    void NuovaPartita();
    void AggiornaOrologio(); // the 200 ms tick

    // Start-up values, set by the main window's Load: a new game of five minutes.
    void resetState();

    // An arbiter's correction of the stopped clock; ignored while the clock runs. The faces
    // show the new state at once, and the stages of a long control follow the new move
    // number from the next move on.
    ClockCorrection presentState() const;
    void correct(const ClockCorrection &correction);

    ClockState state() const
    {
        return {InPausa, TurnoBianco, InizioTurno, TempoResiduo, NumeroMossa};
    }

    // The status of a fallen flag, written on each tick that flags the running face.
    static constexpr const char *TimeUpStatus = "Tempo!";

    // The label of a player's face, as `PremiEtichetta` takes it.
    static constexpr std::int16_t faceLabel(Side side) { return side == Side::White ? 0 : 1; }

    bool isRunning() const { return !InPausa; }
    // The player whose face runs, or runs at the next start.
    Side sideToMove() const { return TurnoBianco ? Side::White : Side::Black; }

    // The face's present remaining time: live for the running face (and, in the
    // hourglass, the waiting face's stored time plus the elapsed time).
    TimeValue liveRemaining(Side face, TimeValue now, bool hourglass) const;
    // The time the face shows, as last written: at a tick, of that tick's one reading.
    TimeValue shownRemaining(Side face) const { return m_shown[face]; }

private:
    TimeValue currentTime() const;
    void showFace(Side face, TimeValue value);
    void showSettledFace(Side face, TimeValue value);
    void showPlayerToMove();
    // The steps of the end of a move.
    TimeValue settle(Side mover, TimeValue now);
    MoveControl moveControl();
    void showMoveEnd(Side mover, TimeValue now);
    // The state as stored, which on a stopped clock is the state the faces show.
    ClockCorrection storedState() const;
    GameSetup gameSetup();

    bool InPausa = true;
    bool TurnoBianco = true;
    TimeValue InizioTurno = 0;
    PerSide<TimeValue> TempoResiduo {fromSeconds(300), fromSeconds(300)};
    std::int16_t NumeroMossa = 1;

    const SteadyClock &m_clock;
    TimeControl &m_settings;
    ClockDisplay &m_display;
    SignalSlots &m_slots;
    ClockEvents &m_events;
    LocaleConventions m_locale;
    // Which faces the engine has turned red since the last new game or correction; the
    // display is never read back.
    PerSide<bool> m_timeOutMarked {};
    PerSide<TimeValue> m_shown {fromSeconds(300), fromSeconds(300)};
    // What the player to move has spent on this move in the running periods already
    // ended by a stop.
    TimeValue m_usedBeforeStop = 0;
};
