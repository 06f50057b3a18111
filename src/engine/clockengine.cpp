// SPDX-License-Identifier: GPL-3.0-or-later
#include "clockengine.h"

#include "engine/clockdisplay.h"
#include "engine/clockevents.h"
#include "engine/spokentime.h"
#include "engine/timecontrol.h"
#include "platform/mainwindowlabels.h"
#include "platform/signalslots.h"
#include "platform/steadyclock.h"

#include <string>

namespace {
constexpr std::int16_t RunStopLabel = MainWindowLabel::RunStopFrame;
constexpr std::int16_t HighestMoveNumber = 32767;
} // namespace

ClockEngine::ClockEngine(const SteadyClock &clock, TimeControl &settings, ClockDisplay &display,
                         SignalSlots &slots, LocaleConventions locale, ClockEvents &events)
    : m_clock(clock), m_settings(settings), m_display(display), m_slots(slots), m_events(events),
      m_locale(std::move(locale))
{
}

void ClockEngine::resetState()
{
    NumeroMossa = 1;
    InPausa = true;
    TurnoBianco = true;
    TempoResiduo = {fromSeconds(300), fromSeconds(300)};
    m_timeOutMarked = {false, false};
}

TimeValue ClockEngine::currentTime() const
{
    return fromSeconds(static_cast<double>(m_clock.wholeSeconds()));
}

void ClockEngine::showFace(int face, TimeValue value)
{
    m_display.setFaceText(face, timeText(value, m_locale));
    m_display.setFaceWords(
        face, spokenFace(face, value, m_timeOutMarked[static_cast<std::size_t>(face)]));
}

void ClockEngine::showSettledFace(int face, TimeValue value)
{
    showFace(face, value);
    // A face shows the magnitude of its time, so a time below zero that no tick has flagged
    // (a negative time in the settings, a negative increment) would read as time left: it
    // is shown red, as a face past its flag. The flag itself still falls at the face's
    // first running tick.
    if (value < 0 && roundedAbsoluteSeconds(value) != 0)
        m_display.setFaceForeColor(face, Colors::Red);
}

TimeValue ClockEngine::liveRemaining(int face, TimeValue now, bool hourglass) const
{
    const TimeValue stored = TempoResiduo[static_cast<std::size_t>(face)];
    if (InPausa)
        return stored;
    const TimeValue elapsed = now - InizioTurno;
    if (face == runningFace())
        return stored - elapsed;
    return hourglass ? stored + elapsed : stored;
}

void ClockEngine::PremiEtichetta(std::int16_t indice)
{
    if (indice == RunStopLabel) {
        CambiaPausa();
        return;
    }
    if (InPausa)
        return;
    int mover = 0;
    if (indice == 0 && TurnoBianco)
        mover = 0;
    else if (indice == 1 && !TurnoBianco)
        mover = 1;
    else
        return;
    const int opponent = 1 - mover;
    auto &moverTime = TempoResiduo[static_cast<std::size_t>(mover)];
    auto &opponentTime = TempoResiduo[static_cast<std::size_t>(opponent)];

    // One reading settles the move, credits the hourglass and starts the opponent's
    // period, so no second falls between the two players or counts twice.
    const TimeValue now = currentTime();
    const TimeValue elapsed = now - InizioTurno;
    moverTime = moverTime + InizioTurno - now;

    if (m_settings.isOptionSelected(TimeControl::LongControl)) {
        const std::int16_t n = NumeroMossa;
        const auto [a, b] = m_settings.longControlStages();
        if (n <= a)
            moverTime += fromSeconds(m_settings.fieldNumber(TimeControl::FirstStageIncrement));
        if (n == a)
            moverTime += fromHoursMinutesSeconds(
                m_settings.fieldNumber(TimeControl::SecondStageHours),
                m_settings.fieldNumber(TimeControl::SecondStageMinutes), 0);
        if (n > a && n <= b)
            moverTime += fromSeconds(m_settings.fieldNumber(TimeControl::SecondStageIncrement));
        if (n == b)
            moverTime += fromHoursMinutesSeconds(
                m_settings.fieldNumber(TimeControl::ThirdStageHours),
                m_settings.fieldNumber(TimeControl::ThirdStageMinutes), 0);
        if (n > b)
            moverTime += fromSeconds(m_settings.fieldNumber(TimeControl::ThirdStageIncrement));
    } else if (m_settings.isOptionSelected(TimeControl::RapidBlitz)) {
        moverTime += fromSeconds(m_settings.fieldNumber(TimeControl::RapidIncrement));
    } else if (m_settings.isOptionSelected(TimeControl::Hourglass)) {
        opponentTime += elapsed;
        showFace(opponent, opponentTime);
    }

    m_display.setFaceBackColor(0, opponent == 0 ? Colors::White : Colors::ButtonFace);
    m_display.setFaceBackColor(1, opponent == 1 ? Colors::White : Colors::ButtonFace);
    showSettledFace(mover, moverTime);
    m_display.setStatusText(mover == 0 ? "Mossa al Nero" : "Mossa al Bianco");
    TurnoBianco = mover == 1;
    InizioTurno = now;
    if (mover == 1) {
        // The move number cannot go past the highest value it holds; the move itself
        // still ends.
        if (NumeroMossa < HighestMoveNumber)
            ++NumeroMossa;
        m_display.setMoveNumberText(std::to_string(NumeroMossa));
    }
}

void ClockEngine::CambiaPausa()
{
    if (InPausa) {
        InPausa = false;
        InizioTurno = currentTime();
        m_display.setRunStopCaption("STOP");
        m_events.runStateChanged(ClockEvents::RunState::Running);
        m_display.setPauseMenuCaption("Stop");
        m_display.setStatusText("Orologio: in moto");
        return;
    }
    InPausa = true;
    const TimeValue now = currentTime();
    const TimeValue elapsed = now - InizioTurno;
    const int running = runningFace();
    TempoResiduo[static_cast<std::size_t>(running)] += InizioTurno - now;
    // In the hourglass the waiting player gains what the running player spent, at a stop
    // as at the end of a move; otherwise the gain shown on the face would be lost.
    if (m_settings.isOptionSelected(TimeControl::Hourglass))
        TempoResiduo[static_cast<std::size_t>(1 - running)] += elapsed;
    m_display.setRunStopCaption("GIOCA");
    m_events.runStateChanged(ClockEvents::RunState::Stopped);
    m_display.setPauseMenuCaption("Gioca");
    m_display.setStatusText("Orologio: fermato");
}

void ClockEngine::NuovaPartita()
{
    NumeroMossa = 1;
    m_display.setMoveNumberText("1");
    TurnoBianco = true;
    InPausa = true;
    m_display.setRunStopCaption("GIOCA");
    m_events.runStateChanged(ClockEvents::RunState::Stopped);
    m_display.setPauseMenuCaption("Gioca");

    if (m_settings.isOptionSelected(TimeControl::LongControl))
        m_display.setStatusText("Nuova partita a tempo lungo");
    if (m_settings.isOptionSelected(TimeControl::RapidBlitz))
        m_display.setStatusText("Nuova partita rapid / blitz");
    if (m_settings.isOptionSelected(TimeControl::Hourglass))
        m_display.setStatusText("Nuova partita con la clessidra");

    m_display.setFaceBackColor(0, Colors::White);
    m_display.setFaceForeColor(0, Colors::Black);
    m_display.setFaceBackColor(1, Colors::ButtonFace);
    m_display.setFaceForeColor(1, Colors::Black);
    m_timeOutMarked = {false, false};

    if (m_settings.isOptionSelected(TimeControl::LongControl)) {
        const TimeValue initial
            = fromHoursMinutesSeconds(m_settings.fieldNumber(TimeControl::FirstStageHours),
                                      m_settings.fieldNumber(TimeControl::FirstStageMinutes), 0);
        TempoResiduo = {initial, initial};
    } else if (m_settings.isOptionSelected(TimeControl::RapidBlitz)) {
        const TimeValue initial
            = fromHoursMinutesSeconds(0, m_settings.fieldNumber(TimeControl::RapidMinutes), 0);
        TempoResiduo = {initial, initial};
    } else if (m_settings.isOptionSelected(TimeControl::Hourglass)) {
        const TimeValue initial
            = fromHoursMinutesSeconds(0, m_settings.fieldNumber(TimeControl::HourglassMinutes), 0);
        TempoResiduo = {initial, initial};
    }
    showSettledFace(0, TempoResiduo[0]);
    showSettledFace(1, TempoResiduo[1]);
    m_events.newGame();
}

void ClockEngine::AggiornaOrologio()
{
    if (m_slots.optionsSlot() == SlotValue::NewGameRequested) {
        NuovaPartita();
        m_slots.setOptionsSlot(SlotValue::Closed);
        return;
    }
    if (InPausa)
        return;

    // One reading serves the whole tick, so the two hourglass faces always add up.
    const TimeValue now = currentTime();
    const int running = runningFace();
    const TimeValue live = liveRemaining(running, now, false);
    showFace(running, live);

    // A face is flagged on the ticks that read zero, and also on the first tick that finds
    // it below zero unmarked, so a held-up event loop or a suspend cannot hide a flag fall.
    auto &marked = m_timeOutMarked[static_cast<std::size_t>(running)];
    if (roundedAbsoluteSeconds(live) == 0 || (live < 0 && !marked)) {
        marked = true;
        m_display.setFaceForeColor(running, Colors::Red);
        m_display.setFaceWords(running, spokenFace(running, live, true));
        m_events.flagFell(running);
        m_display.setStatusText("Tempo!");
    }

    if (m_settings.isOptionSelected(TimeControl::Hourglass))
        showFace(1 - running, liveRemaining(1 - running, now, true));
}

ClockCorrection ClockEngine::presentState() const
{
    ClockCorrection state;
    // As the faces show it: a running period counts, though a correction is only ever
    // asked for on a stopped clock.
    const TimeValue now = currentTime();
    const bool hourglass = m_settings.isOptionSelected(TimeControl::Hourglass);
    for (int face = 0; face < 2; ++face)
        state.remaining[static_cast<std::size_t>(face)] = liveRemaining(face, now, hourglass);
    state.moveNumber = NumeroMossa;
    state.playerToMove = runningFace();
    state.flagFallen = m_timeOutMarked;
    return state;
}

void ClockEngine::correct(const ClockCorrection &correction)
{
    // A move number holds 1 to 32767 wherever the clock counts it.
    if (!InPausa || correction.moveNumber < 1)
        return;
    const ClockCorrection before = presentState();
    TempoResiduo = correction.remaining;
    NumeroMossa = correction.moveNumber;
    TurnoBianco = correction.playerToMove == 0;
    // A corrected face starts afresh: black, and free to flag again (at once, at its first
    // running tick, if it was left at zero).
    m_timeOutMarked = {false, false};
    for (int face = 0; face < 2; ++face) {
        m_display.setFaceBackColor(face,
                                   face == runningFace() ? Colors::White : Colors::ButtonFace);
        m_display.setFaceForeColor(face, Colors::Black);
        showSettledFace(face, TempoResiduo[static_cast<std::size_t>(face)]);
    }
    m_display.setMoveNumberText(std::to_string(NumeroMossa));
    m_events.corrected({before, presentState()});
    m_display.setStatusText("Tempi corretti");
}
