// SPDX-License-Identifier: GPL-3.0-or-later
#include "clocksession.h"

#include "engine/spokentime.h"
#include "settings/settingsmodel.h"

ClockSession::ClockSession(const ClockSessionContext &context, ClockDisplay &display)
    : m_display(display), m_slots(context.slots),
      m_engine(context.clock, context.settings, *this, context.slots, context.locale, *this),
      m_dispatch(m_CodiciTasti, context.keySides, context.settings, m_engine)
{
}

void ClockSession::addListener(ClockEvents &listener)
{
    m_listeners.push_back(&listener);
}

void ClockSession::startUp(FormSlot<OptionsForm> &options, FormSlot<ShortcutsForm> &shortcuts,
                           DialogLoading loading)
{
    runStartUp(m_engine, options, shortcuts, m_slots, m_CodiciTasti, loading);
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
}

void ClockSession::keyPress(std::int16_t code)
{
    m_dispatch.keyPress(code);
}

std::string ClockSession::spokenTimes() const
{
    return ::spokenTimes(m_faceWords, m_moveNumberText, m_engine.sideToMove());
}

void ClockSession::applyCorrection(const ClockCorrection &correction)
{
    m_engine.correct(correction);
}

void ClockSession::setFaceText(Side face, const std::string &text)
{
    m_display.setFaceText(face, text);
}

void ClockSession::setFaceWords(Side face, const std::string &words)
{
    m_faceWords[face] = words;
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
    m_moveNumberText = text;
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
    m_display.setStatusText(text);
}

void ClockSession::runStateChanged(RunState state)
{
    for (ClockEvents *listener : m_listeners)
        listener->runStateChanged(state);
}

void ClockSession::moveEnded(const MoveEnded &move)
{
    for (ClockEvents *listener : m_listeners)
        listener->moveEnded(move);
}

void ClockSession::flagFell(Side side)
{
    for (ClockEvents *listener : m_listeners)
        listener->flagFell(side);
}

void ClockSession::corrected(const CorrectionMade &correction)
{
    for (ClockEvents *listener : m_listeners)
        listener->corrected(correction);
}

void ClockSession::newGame(const GameSetup &setup)
{
    for (ClockEvents *listener : m_listeners)
        listener->newGame(setup);
}
