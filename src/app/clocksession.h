// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/startup.h"
#include "engine/clockcorrection.h"
#include "engine/clockdisplay.h"
#include "engine/clockengine.h"
#include "engine/clockevents.h"
#include "keyboard/codicitasti.h"
#include "keyboard/keydispatch.h"
#include "platform/localeconventions.h"

#include <array>
#include <string>
#include <vector>

class KeySides;
class SettingsModel;
class SignalSlots;
class SteadyClock;

// What a clock session reads and writes around it: time, the settings, the key sides and
// the signal slots, all of which outlive the main window.
struct ClockSessionContext
{
    const SteadyClock &clock;
    SettingsModel &settings;
    KeySides &keySides;
    SignalSlots &slots;
    const LocaleConventions &locale;
};

// One game on the clock, without widgets: the engine, the key table and the key dispatch,
// wired once for the main window and for its stand-in in the tests. It passes what the
// engine writes on to the main window's display and tells its listeners every happening
// (started, stopped, the end of a move, a flag, a correction, a new game) once, as events.
class ClockSession final : public CorrectableClock, private ClockDisplay, private ClockEvents
{
public:
    ClockSession(const ClockSessionContext &context, ClockDisplay &display);

    // Listeners are told in the order they were added; each outlives the session.
    void addListener(ClockEvents &listener);

    ClockEngine &engine() { return m_engine; }
    const ClockEngine &engine() const { return m_engine; }
    CodiciTasti &codiciTasti() { return m_CodiciTasti; }
    const CodiciTasti &codiciTasti() const { return m_CodiciTasti; }
    KeyDispatch &dispatch() { return m_dispatch; }

    // The main window's Load: the start-up sequence on the program's two dialogs.
    void startUp(FormSlot<OptionsForm> &options, FormSlot<ShortcutsForm> &shortcuts,
                 DialogLoading loading);

    // The clock's operations as the main window's events run them.
    void PremiEtichetta(int indice);
    void CambiaPausa();
    void NuovaPartita();
    void AggiornaOrologio();
    void keyPress(std::int16_t code);

    // The times key's sentence, from the faces' words and the move number as last shown.
    std::string spokenTimes() const;

    // CorrectableClock
    bool isClockRunning() const override { return m_engine.isRunning(); }
    ClockCorrection presentState() const override { return m_engine.presentState(); }
    void applyCorrection(const ClockCorrection &correction) override;

private:
    // ClockDisplay: each write goes on to the window's display.
    void setFaceText(Side face, const std::string &text) override;
    void setFaceWords(Side face, const std::string &words) override;
    void setFaceBackColor(Side face, OleColor color) override;
    void setFaceForeColor(Side face, OleColor color) override;
    void setMoveNumberText(const std::string &text) override;
    void setRunStopCaption(const std::string &text) override;
    void setPauseMenuCaption(const std::string &text) override;
    void setStatusText(const std::string &text) override;

    // ClockEvents: each event goes on to every listener.
    void runStateChanged(RunState state) override;
    void moveEnded(const MoveEnded &move) override;
    void flagFell(Side side) override;
    void corrected(const CorrectionMade &correction) override;
    void newGame(const GameSetup &setup) override;

    ClockDisplay &m_display;
    SignalSlots &m_slots;
    std::vector<ClockEvents *> m_listeners;
    // As the faces and the move number were last written; the built-in values until then.
    PerSide<std::string> m_faceWords {"Bianco 5 minuti", "Nero 5 minuti"};
    std::string m_moveNumberText = "1";
    ClockEngine m_engine;
    CodiciTasti m_CodiciTasti;
    KeyDispatch m_dispatch;
};
