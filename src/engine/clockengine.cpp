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
#include <utility>

namespace {
constexpr std::int16_t RunStopLabel = MainWindowLabel::RunStopFrame;
constexpr std::int16_t HighestMoveNumber = 32767;
static_assert(ClockEngine::faceLabel(Side::White) == MainWindowLabel::WhiteFace
              && ClockEngine::faceLabel(Side::Black) == MainWindowLabel::BlackFace);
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
    m_shown = TempoResiduo;
    m_timeOutMarked = {};
    m_usedBeforeStop = 0;
    // The start-up's game: rapid / blitz, five minutes, no increment, as the Options
    // dialog is filled when it loads.
    m_events.newGame(GameSetup {});
}

TimeValue ClockEngine::currentTime() const
{
    return fromSeconds(static_cast<double>(m_clock.wholeSeconds()));
}

void ClockEngine::showFace(Side face, TimeValue value)
{
    m_shown[face] = value;
    m_display.setFaceText(face, timeText(value, m_locale));
    m_display.setFaceWords(face, spokenFace(face, value, m_timeOutMarked[face]));
}

void ClockEngine::showSettledFace(Side face, TimeValue value)
{
    showFace(face, value);
    // A face shows the magnitude of its time, so a time below zero that no tick has flagged
    // (a negative time in the settings, a negative increment) would read as time left: it
    // is shown red, as a face past its flag. The flag itself still falls at the face's
    // first running tick.
    if (value < 0 && roundedAbsoluteSeconds(value) != 0)
        m_display.setFaceForeColor(face, Colors::Red);
}

void ClockEngine::showPlayerToMove()
{
    for (Side face : BothSides)
        m_display.setFaceBackColor(face, face == sideToMove() ? Colors::White : Colors::ButtonFace);
}

TimeValue ClockEngine::liveRemaining(Side face, TimeValue now, bool hourglass) const
{
    const TimeValue stored = TempoResiduo[face];
    if (InPausa)
        return stored;
    const TimeValue elapsed = now - InizioTurno;
    if (face == sideToMove())
        return stored - elapsed;
    return hourglass ? stored + elapsed : stored;
}

TimeValue ClockEngine::settle(Side mover, TimeValue now)
{
    const TimeValue elapsed = now - InizioTurno;
    TempoResiduo[mover] = TempoResiduo[mover] + InizioTurno - now;
    return elapsed;
}

MoveControl ClockEngine::moveControl()
{
    MoveControl control;
    if (m_settings.isOptionSelected(TimeControl::LongControl)) {
        control.mode = TimeControl::LongControl;
        control.stages = m_settings.longControlStages();
        control.stageIncrement = {m_settings.fieldNumber(TimeControl::FirstStageIncrement),
                                  m_settings.fieldNumber(TimeControl::SecondStageIncrement),
                                  m_settings.fieldNumber(TimeControl::ThirdStageIncrement)};
        control.nextStageHours = {m_settings.fieldNumber(TimeControl::SecondStageHours),
                                  m_settings.fieldNumber(TimeControl::ThirdStageHours)};
        control.nextStageMinutes = {m_settings.fieldNumber(TimeControl::SecondStageMinutes),
                                    m_settings.fieldNumber(TimeControl::ThirdStageMinutes)};
    } else if (m_settings.isOptionSelected(TimeControl::RapidBlitz)) {
        control.mode = TimeControl::RapidBlitz;
        control.rapidIncrement = m_settings.fieldNumber(TimeControl::RapidIncrement);
    } else if (m_settings.isOptionSelected(TimeControl::Hourglass)) {
        control.mode = TimeControl::Hourglass;
    }
    return control;
}

void ClockEngine::showMoveEnd(Side mover, TimeValue now)
{
    TurnoBianco = mover == Side::Black;
    showPlayerToMove();
    showSettledFace(mover, TempoResiduo[mover]);
    m_display.setStatusText(mover == Side::White ? "Mossa al Nero" : "Mossa al Bianco");
    InizioTurno = now;
    if (mover == Side::Black) {
        // The move number cannot go past the highest value it holds; the move itself
        // still ends.
        if (NumeroMossa < HighestMoveNumber)
            ++NumeroMossa;
        m_display.setMoveNumberText(std::to_string(NumeroMossa));
    }
}

void ClockEngine::PremiEtichetta(std::int16_t indice)
{
    if (indice == RunStopLabel) {
        CambiaPausa();
        return;
    }
    if (InPausa || indice != faceLabel(sideToMove()))
        return;
    const Side mover = sideToMove();
    const Side waiting = opponent(mover);
    const std::int16_t shownMoveNumber = NumeroMossa;

    // One reading settles the move, credits the hourglass and starts the opponent's
    // period, so no second falls between the two players or counts twice.
    const TimeValue now = currentTime();
    const TimeValue elapsed = settle(mover, now);
    const MoveControl control = moveControl();
    if (control.mode == TimeControl::Hourglass) {
        TempoResiduo[waiting] += elapsed;
        showFace(waiting, TempoResiduo[waiting]);
    } else {
        TempoResiduo[mover] = afterIncrement(TempoResiduo[mover], control, NumeroMossa);
    }
    showMoveEnd(mover, now);

    MoveEnded move;
    move.mover = mover;
    move.moveNumber = shownMoveNumber;
    move.used = std::exchange(m_usedBeforeStop, 0) + elapsed;
    move.moverLeft = TempoResiduo[mover];
    move.remaining = TempoResiduo;
    m_events.moveEnded(move);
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
    const Side running = sideToMove();
    TempoResiduo[running] += InizioTurno - now;
    m_usedBeforeStop += elapsed;
    // In the hourglass the waiting player gains what the running player spent, at a stop
    // as at the end of a move; otherwise the gain shown on the face would be lost.
    if (m_settings.isOptionSelected(TimeControl::Hourglass))
        TempoResiduo[opponent(running)] += elapsed;
    m_display.setRunStopCaption("GIOCA");
    m_events.runStateChanged(ClockEvents::RunState::Stopped);
    m_display.setPauseMenuCaption("Gioca");
    m_display.setStatusText("Orologio: fermato");
}

GameSetup ClockEngine::gameSetup()
{
    GameSetup setup;
    if (m_settings.isOptionSelected(TimeControl::LongControl))
        setup.mode = TimeControl::LongControl;
    else if (m_settings.isOptionSelected(TimeControl::Hourglass))
        setup.mode = TimeControl::Hourglass;
    else
        setup.mode = TimeControl::RapidBlitz;
    auto field = [this](TimeControl::Field f) -> std::int64_t { return m_settings.fieldNumber(f); };
    setup.rapidSeconds = field(TimeControl::RapidMinutes) * 60;
    setup.rapidIncrement = field(TimeControl::RapidIncrement);
    setup.hourglassSeconds = field(TimeControl::HourglassMinutes) * 60;
    const auto [a, b] = m_settings.longControlStages();
    setup.firstStageEnd = a;
    setup.secondStageEnd = b;
    setup.stageSeconds = {
        field(TimeControl::FirstStageHours) * 3600 + field(TimeControl::FirstStageMinutes) * 60,
        field(TimeControl::SecondStageHours) * 3600 + field(TimeControl::SecondStageMinutes) * 60,
        field(TimeControl::ThirdStageHours) * 3600 + field(TimeControl::ThirdStageMinutes) * 60};
    setup.stageIncrements
        = {field(TimeControl::FirstStageIncrement), field(TimeControl::SecondStageIncrement),
           field(TimeControl::ThirdStageIncrement)};
    return setup;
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

    for (Side face : BothSides) {
        m_display.setFaceBackColor(face, face == Side::White ? Colors::White : Colors::ButtonFace);
        m_display.setFaceForeColor(face, Colors::Black);
    }
    m_timeOutMarked = {};
    m_usedBeforeStop = 0;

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
    for (Side face : BothSides)
        showSettledFace(face, TempoResiduo[face]);
    m_events.newGame(gameSetup());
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
    const Side running = sideToMove();
    const TimeValue live = liveRemaining(running, now, false);
    showFace(running, live);

    // A face is flagged on the ticks that read zero, and also on the first tick that finds
    // it below zero unmarked, so a held-up event loop or a suspend cannot hide a flag fall.
    // The flag falls once: at the first of those ticks.
    bool &marked = m_timeOutMarked[running];
    if (roundedAbsoluteSeconds(live) == 0 || (live < 0 && !marked)) {
        const bool falls = !marked;
        marked = true;
        m_display.setFaceForeColor(running, Colors::Red);
        m_display.setFaceWords(running, spokenFace(running, live, true));
        if (falls)
            m_events.flagFell(running);
        m_display.setStatusText(TimeUpStatus);
    }

    if (m_settings.isOptionSelected(TimeControl::Hourglass))
        showFace(opponent(running), liveRemaining(opponent(running), now, true));
}

ClockCorrection ClockEngine::storedState() const
{
    ClockCorrection state;
    state.remaining = TempoResiduo;
    state.moveNumber = NumeroMossa;
    state.playerToMove = sideToMove();
    state.flagFallen = m_timeOutMarked;
    return state;
}

ClockCorrection ClockEngine::presentState() const
{
    // A stopped clock shows what it holds: neither the time nor the settings are read, so
    // an arbiter's look at it loads no dialog.
    if (InPausa)
        return storedState();
    ClockCorrection state = storedState();
    // As the faces show it: a running period counts.
    const TimeValue now = currentTime();
    const bool hourglass = m_settings.isOptionSelected(TimeControl::Hourglass);
    for (Side face : BothSides)
        state.remaining[face] = liveRemaining(face, now, hourglass);
    return state;
}

void ClockEngine::correct(const ClockCorrection &correction)
{
    // A move number holds 1 to 32767 wherever the clock counts it.
    if (!InPausa || correction.moveNumber < 1)
        return;
    const ClockCorrection before = storedState();
    TempoResiduo = correction.remaining;
    NumeroMossa = correction.moveNumber;
    TurnoBianco = correction.playerToMove == Side::White;
    // A corrected face starts afresh: black, and free to flag again (at once, at its first
    // running tick, if it was left at zero). The move in hand counts from here.
    m_timeOutMarked = {};
    m_usedBeforeStop = 0;
    for (Side face : BothSides) {
        m_display.setFaceBackColor(face, face == sideToMove() ? Colors::White : Colors::ButtonFace);
        m_display.setFaceForeColor(face, Colors::Black);
        showSettledFace(face, TempoResiduo[face]);
    }
    m_display.setMoveNumberText(std::to_string(NumeroMossa));
    // Told before the status, so the words that say it can say what was set.
    m_events.corrected({before, storedState()});
    m_display.setStatusText("Tempi corretti");
}
