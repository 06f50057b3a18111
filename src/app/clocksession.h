// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/narrator.h"
#include "app/startup.h"
#include "engine/clockcorrection.h"
#include "engine/clockdisplay.h"
#include "engine/clockengine.h"
#include "engine/clockevents.h"
#include "keyboard/codicitasti.h"
#include "keyboard/keydispatch.h"
#include "platform/localeconventions.h"
#include "platform/mainwindowcontrols.h"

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

// One game on the clock, without widgets: the engine, the key table, the key dispatch and
// the clock's words, wired once for the main window and for its stand-in in the tests. It
// passes what the engine writes on to the main window's display, tells its listeners every
// happening (started, stopped, the end of a move, a flag, a correction, a new game) once,
// as events, and hands what the clock says to its speech listener. The dialogs write the
// main window through it, so that their status is said like the clock's.
class ClockSession final : public CorrectableClock,
                           public MainWindowControls,
                           private ClockDisplay,
                           private ClockEvents
{
public:
    // `window` places the faces; `display` shows everything else.
    ClockSession(const ClockSessionContext &context, ClockDisplay &display,
                 MainWindowControls &window);

    // Listeners are told in the order they were added; each outlives the session.
    void addListener(ClockEvents &listener);
    // Who hands the clock's sentences to the screen reader; none by default.
    void setSpeechListener(SpeechListener *listener) { m_narrator.setListener(listener); }

    // The clock as it stands and the key table, read only; they change only through the
    // operations below.
    ClockState state() const { return m_engine.state(); }
    // The time a face shows, as last written: at a tick, of that tick's one reading.
    TimeValue shownRemaining(Side face) const { return m_engine.shownRemaining(face); }
    const CodiciTasti &codiciTasti() const { return m_CodiciTasti; }

    // The main window's Load: the start-up sequence on the program's two dialogs.
    void startUp(FormSlot<OptionsForm> &options, FormSlot<ShortcutsForm> &shortcuts,
                 DialogLoading loading);

    // How long until the next of the ticks that fall `tickMilliseconds` apart in each
    // second of the steady clock.
    int millisecondsToNextTick(int tickMilliseconds) const;

    // The clock's operations as the main window's events run them.
    void PremiEtichetta(int indice);
    void CambiaPausa();
    void NuovaPartita();
    void AggiornaOrologio();
    void keyPress(std::int16_t code);

    // The times key's sentence, from the faces' words and the move number as last shown,
    // and where the game stands, from the same words.
    std::string spokenTimes() const;
    std::string orientation() const;
    // A dialog's message, said as the clock's are.
    void announce(const std::string &message) { m_narrator.dialogMessage(message); }

    // MainWindowControls, as the dialogs write the main window. The status is also
    // ClockDisplay's: shown and said.
    void setStatusText(const std::string &text) override;
    void setFaceLeft(int face, int leftTwips) override { m_window.setFaceLeft(face, leftTwips); }

    // CorrectableClock
    bool isClockRunning() const override { return m_engine.state().isRunning(); }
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

    // ClockEvents: each event goes on to every listener.
    void runStateChanged(RunState state) override;
    void moveEnded(const MoveEnded &move) override;
    void flagFell(Side side) override;
    void corrected(const CorrectionMade &correction) override;
    void newGame(const GameSetup &setup) override;
    // Tells an event to the narrator, then to every listener.
    template<class Event, class... Args>
    void tell(Event event, const Args &...args);

    const SteadyClock &m_clock;
    ClockDisplay &m_display;
    MainWindowControls &m_window;
    SignalSlots &m_slots;
    Narrator m_narrator;
    std::vector<ClockEvents *> m_listeners;
    ClockEngine m_engine;
    CodiciTasti m_CodiciTasti;
    KeyDispatch m_dispatch;
};
