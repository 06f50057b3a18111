// SPDX-License-Identifier: GPL-3.0-or-later
#include "clocksession.h"

#include "platform/steadyclock.h"
#include "platform/tickphase.h"
#include "settings/settingsmodel.h"

// The engine gets this object twice, as its display and as its event sink, so its writes and
// events come back through the private overrides below. Those use m_narrator and m_listeners,
// which must stay declared before m_engine; m_dispatch comes last because it needs the engine and
// the key table.
ClockSession::ClockSession(const ClockSessionContext &context, ClockDisplay &display,
                           MainWindowControls &window)
    : m_clock(context.clock), m_display(display), m_window(window), m_slots(context.slots),
      m_engine(context.clock, context.settings, *this, context.slots, context.locale, *this),
      m_dispatch(m_CodiciTasti, context.keySides, context.settings, m_engine)
{
}

void ClockSession::addListener(ClockEvents &listener)
{
    // Not owned and not checked for duplicates: a listener added twice is told twice, and there is
    // no removal.
    m_listeners.push_back(&listener);
}

void ClockSession::startUp(FormSlot<OptionsForm> &options, FormSlot<ShortcutsForm> &shortcuts,
                           DialogLoading loading)
{
    runStartUp(m_engine, options, shortcuts, m_slots, m_CodiciTasti, loading);
}

int ClockSession::millisecondsToNextTick(int tickMilliseconds) const
{
    // The leading :: selects the free function; inside the class the plain name finds this
    // one-argument member.
    return ::millisecondsToNextTick(m_clock.microsecondsIntoSecond(), tickMilliseconds);
}

void ClockSession::PremiEtichetta(int indice)
{
    m_engine.PremiEtichetta(static_cast<std::int16_t>(indice));
}

void ClockSession::CambiaPausa()
{
    m_engine.CambiaPausa();
}

void ClockSession::NuovaPartita()
{
    m_engine.NuovaPartita();
}

void ClockSession::AggiornaOrologio()
{
    m_engine.AggiornaOrologio();
    // Read after the engine's update, so the narrator gets the state and the time this tick left
    // behind, the same time the face shows. It is told while the clock stands too, with running
    // false.
    const Side running = m_engine.state().sideToMove();
    m_narrator.ticked(m_engine.state().isRunning(), running, m_engine.shownRemaining(running));
}

void ClockSession::keyPress(std::int16_t code)
{
    m_dispatch.keyPress(code);
}

std::string ClockSession::spokenTimes() const
{
    // Built from the words gathered in setFaceWords and setMoveNumberText rather than worked out
    // afresh, so speech agrees with the faces.
    return m_narrator.times(m_engine.state().sideToMove());
}

std::string ClockSession::orientation() const
{
    return m_narrator.orientation(m_engine.state().sideToMove(), m_engine.state().isRunning());
}

void ClockSession::applyCorrection(const ClockCorrection &correction)
{
    m_engine.correct(correction);
}

void ClockSession::setFaceText(Side face, const std::string &text)
{
    // The digits go to the display alone; the narrator learns the times through setFaceWords.
    m_display.setFaceText(face, text);
}

void ClockSession::setFaceWords(Side face, const std::string &words)
{
    m_narrator.faceWordsShown(face, words);
    m_display.setFaceWords(face, words);
}

void ClockSession::setFaceBackColor(Side face, OleColor color)
{
    m_display.setFaceBackColor(face, color);
}

void ClockSession::setFaceForeColor(Side face, OleColor color)
{
    m_display.setFaceForeColor(face, color);
}

void ClockSession::setMoveNumberText(const std::string &text)
{
    m_narrator.moveNumberShown(text);
    m_display.setMoveNumberText(text);
}

void ClockSession::setRunStopCaption(const std::string &text)
{
    m_display.setRunStopCaption(text);
}

void ClockSession::setPauseMenuCaption(const std::string &text)
{
    m_display.setPauseMenuCaption(text);
}

void ClockSession::setStatusText(const std::string &text)
{
    // Shown before it is said, so a speech listener that looks at the window finds the text in
    // place. Engine and dialogs both arrive here, as this one function overrides both bases.
    m_display.setStatusText(text);
    m_narrator.statusShown(text);
}

// Calls through a pointer to a ClockEvents member are virtual, so &ClockEvents::flagFell runs each
// receiver's own override.
template<class Event, class... Args>
void ClockSession::tell(Event event, const Args &...args)
{
    // The clock's words first, so a listener that speaks too comes after them.
    (static_cast<ClockEvents &>(m_narrator).*event)(args...);
    // A listener must not call addListener from inside an event: growing the vector would
    // invalidate this loop.
    for (ClockEvents *listener : m_listeners)
        (listener->*event)(args...);
}

void ClockSession::runStateChanged(RunState state)
{
    tell(&ClockEvents::runStateChanged, state);
}

void ClockSession::moveEnded(const MoveEnded &move)
{
    tell(&ClockEvents::moveEnded, move);
}

void ClockSession::flagFell(Side side)
{
    tell(&ClockEvents::flagFell, side);
}

void ClockSession::corrected(const CorrectionMade &correction)
{
    tell(&ClockEvents::corrected, correction);
}

void ClockSession::newGame(const GameSetup &setup)
{
    // Listeners receive a reference to the caller's setup; one that needs it after the call must
    // copy it.
    tell(&ClockEvents::newGame, setup);
}
