// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fakeclock.h"
#include "plainform.h"
#include "plainmainwindow.h"
#include "plainoptionsform.h"
#include "plainshortcutsform.h"
#include "sideat.h"

#include "app/optionscommand.h"
#include "keyboard/keysides.h"
#include "platform/formslot.h"
#include "platform/localeconventions.h"
#include "platform/signalslots.h"
#include "settings/settingsmodel.h"

#include <cmath>
#include <string>
#include <vector>

// A time value in seconds, signed, for comparing remaining times exactly.
inline long long secondsOf(TimeValue value)
{
    return std::llround(value * kSecondsPerDay);
}

// The clock's core wired as the program wires it, on plain controls and a fake clock: the
// list of loaded windows, the main window (which owns the clock, the key table and the
// dispatch), the two dialogs with their models and an About dialog. The signal slots live
// in the main window, as in the program. start() is the main window's load, that is the
// start-up sequence; closeMainWindow() its unload, the shut-down. It is what the Options
// dialog's OK reaches, as the program is.
class ClockFixture final : public OptionsDialogHost, private SignalSlots
{
public:
    explicit ClockFixture(LocaleConventions locale = LocaleConventions::italian());
    ~ClockFixture() override;

    void start();
    void closeMainWindow();

    FakeClock &clock() { return m_clock; }
    FormList &forms() { return m_forms; }
    FormSlot<PlainMainWindow> &orologio() { return m_orologio; }
    FormSlot<OptionsForm> &impostazioni() { return m_impostazioni; }
    FormSlot<ShortcutsForm> &scorciatoie() { return m_scorciatoie; }
    FormSlot<PlainForm> &informazioni() { return m_informazioni; }
    SettingsModel &settings() override { return m_settings; }
    KeySides &keySides() { return m_keySides; }
    SignalSlots &signalSlots() override { return *this; }
    MainWindowControls &mainWindowControls() override { return window(); }
    ShortcutsForm &shortcutsForm() override { return m_scorciatoie.get(); }

    // Each of these loads its window hidden when it is not loaded, as every reader does.
    PlainMainWindow &window() { return m_orologio.get(); }
    ClockEngine &engine() { return window().engine(); }
    PlainOptionsForm &options();
    PlainShortcutsForm &shortcuts();

    // How many times each dialog has been loaded, and the loads and disposals in order.
    int optionsLoads() const { return m_optionsLoads; }
    int shortcutsLoads() const { return m_shortcutsLoads; }
    const std::vector<std::string> &events() const { return m_events; }

    // What the tests do most: set up the Options dialog, let time pass, press, tick.
    void selectMode(int mode) { options().selectOption(mode); }
    void setField(int index, const std::string &text) { options().setFieldText(index, text); }
    void advanceSeconds(int seconds) { m_clock.advanceSeconds(seconds); }
    void press(int indice) { engine().PremiEtichetta(static_cast<std::int16_t>(indice)); }
    void keyPress(int code) { window().dispatch().keyPress(static_cast<std::int16_t>(code)); }
    void tick() { engine().AggiornaOrologio(); }

    // The running state a move-end test starts from, without playing the moves before it.
    void startRunningAt(int face, int numeroMossa, double remainingSeconds);

private:
    std::string optionsSlot() const override;
    void setOptionsSlot(const std::string &text) override;
    std::string shortcutsSlot() const override;
    void setShortcutsSlot(const std::string &text) override;

    LocaleConventions m_locale;
    FakeClock m_clock;
    std::vector<std::string> m_events;
    int m_optionsLoads = 0;
    int m_shortcutsLoads = 0;
    FormList m_forms;
    FormSlot<PlainMainWindow> m_orologio;
    FormSlot<OptionsForm> m_impostazioni;
    FormSlot<ShortcutsForm> m_scorciatoie;
    FormSlot<PlainForm> m_informazioni;
    SettingsModel m_settings;
    KeySides m_keySides;
};
