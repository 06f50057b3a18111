// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/clockcorrection.h"
#include "engine/side.h"
#include "platform/localeconventions.h"
#include "platform/timevalue.h"

#include <cstdint>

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

    bool InPausa = true;
    bool TurnoBianco = true;
    TimeValue InizioTurno = 0;
    PerSide<TimeValue> TempoResiduo {fromSeconds(300), fromSeconds(300)};
    std::int16_t NumeroMossa = 1;

    // The label of a player's face, as `PremiEtichetta` takes it.
    static constexpr std::int16_t faceLabel(Side side) { return side == Side::White ? 0 : 1; }

    bool isRunning() const { return !InPausa; }
    // The player whose face runs, or runs at the next start.
    Side sideToMove() const { return TurnoBianco ? Side::White : Side::Black; }

    // The face's present remaining time: live for the running face (and, in the
    // hourglass, the waiting face's stored time plus the elapsed time).
    TimeValue liveRemaining(Side face, TimeValue now, bool hourglass) const;

private:
    TimeValue currentTime() const;
    void showFace(Side face, TimeValue value);
    void showSettledFace(Side face, TimeValue value);
    void showPlayerToMove();
    TimeValue increment();
    // The state as stored, which on a stopped clock is the state the faces show.
    ClockCorrection storedState() const;
    GameSetup gameSetup();

    const SteadyClock &m_clock;
    TimeControl &m_settings;
    ClockDisplay &m_display;
    SignalSlots &m_slots;
    ClockEvents &m_events;
    LocaleConventions m_locale;
    // Which faces the engine has turned red since the last new game or correction; the
    // display is never read back.
    PerSide<bool> m_timeOutMarked {};
    // What the player to move has spent on this move in the running periods already
    // ended by a stop.
    TimeValue m_usedBeforeStop = 0;
};
