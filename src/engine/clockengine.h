// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/clockcorrection.h"
#include "platform/localeconventions.h"
#include "platform/timevalue.h"

#include <array>
#include <cstdint>

class ClockDisplay;
class ClockEvents;
class SignalSlots;
class SteadyClock;
class TimeControl;

// The chess clock itself: the two remaining times, whose turn it is, whether the clock
// runs and the move number, with the four operations that change them. It reads time,
// settings and the options slot through narrow interfaces and writes only the display.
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

    // Start-up values, set by the main window's Load.
    void resetState();

    // An arbiter's correction of the stopped clock; ignored while the clock runs. The faces
    // show the new state at once, and the stages of a long control follow the new move
    // number from the next move on.
    ClockCorrection presentState() const;
    void correct(const ClockCorrection &correction);

    bool InPausa = true;
    bool TurnoBianco = true;
    TimeValue InizioTurno = 0;
    std::array<TimeValue, 2> TempoResiduo {fromSeconds(300), fromSeconds(300)};
    std::int16_t NumeroMossa = 1;

    bool isRunning() const { return !InPausa; }
    int runningFace() const { return TurnoBianco ? 0 : 1; }

    // The face's present remaining time: live for the running face (and, in the
    // hourglass, the waiting face's stored time plus the elapsed time).
    TimeValue liveRemaining(int face, TimeValue now, bool hourglass) const;

private:
    TimeValue currentTime() const;
    void showFace(int face, TimeValue value);
    void showSettledFace(int face, TimeValue value);

    const SteadyClock &m_clock;
    TimeControl &m_settings;
    ClockDisplay &m_display;
    SignalSlots &m_slots;
    ClockEvents &m_events;
    LocaleConventions m_locale;
    // Which faces the engine has turned red since the last new game; the display is
    // never read back.
    std::array<bool, 2> m_timeOutMarked {false, false};
};
