// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/clockprogram.h"
#include "fakeclock.h"
#include "plainform.h"
#include "plainmainwindow.h"
#include "plainoptionsform.h"
#include "plainshortcutsform.h"

#include <cmath>
#include <string>
#include <vector>

// A time value in seconds, signed, for comparing remaining times exactly.
inline long long secondsOf(TimeValue value)
{
    return std::llround(value * kSecondsPerDay);
}

// The clock's core wired as the program wires it: the program object itself, on plain
// windows and a fake clock, with the start-up's dialogs loaded at once. start() is the main
// window's load, that is the start-up sequence; closeMainWindow() its unload, the
// shut-down. It notes each load and disposal of a window in order.
class ClockFixture final : private ProgramWindows
{
public:
    explicit ClockFixture(LocaleConventions locale = LocaleConventions::italian());
    ~ClockFixture();

    void start();
    void closeMainWindow();

    ClockProgram &program() { return m_program; }
    FakeClock &clock() { return m_clock; }
    FormList &forms() { return m_program.forms(); }
    FormSlot<MainWindowForm> &orologio() { return m_program.orologio(); }
    FormSlot<OptionsForm> &impostazioni() { return m_program.impostazioni(); }
    FormSlot<ShortcutsForm> &scorciatoie() { return m_program.scorciatoie(); }
    FormSlot<Form> &informazioni() { return m_program.informazioni(); }
    SettingsModel &settings() { return m_program.settings(); }
    KeySides &keySides() { return m_program.keySides(); }
    SignalSlots &signalSlots() { return m_program.signalSlots(); }
    MainWindowControls &mainWindowControls() { return m_program.mainWindowControls(); }

    // Each of these loads its window hidden when it is not loaded, as every reader does.
    PlainMainWindow &window() { return m_program.orologio().getAs<PlainMainWindow>(); }
    ClockSession &session() { return window().session(); }
    ClockState state() { return window().state(); }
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
    void press(int indice) { session().PremiEtichetta(indice); }
    void keyPress(int code) { session().keyPress(static_cast<std::int16_t>(code)); }
    void tick() { session().AggiornaOrologio(); }

    // The running state a move-end test starts from, without playing the moves before it:
    // corrected on the stopped clock, then started.
    void startRunningAt(int face, int numeroMossa, double remainingSeconds);

private:
    // ProgramWindows: the plain windows, each load noted.
    std::unique_ptr<MainWindowForm> makeMainWindow(const ClockSessionContext &context,
                                                   MainWindowHost &host) override;
    std::unique_ptr<OptionsForm> makeOptions(OptionsDialogHost &) override;
    std::unique_ptr<ShortcutsForm> makeShortcuts(ShortcutsDialogHost &) override;
    std::unique_ptr<Form> makeAbout() override { return plainForm("Informazioni"); }
    std::unique_ptr<Form> makeCorrection(MainWindowForm &) override
    {
        return plainForm("Correzione");
    }
    std::unique_ptr<Form> makeRecord(MainWindowForm &, MoveRecord &) override
    {
        return plainForm("Registro");
    }
    void programEnded() override { }
    // A window with no controls of its own, by its name.
    std::unique_ptr<Form> plainForm(const std::string &name);

    FakeClock m_clock;
    std::vector<std::string> m_events;
    int m_optionsLoads = 0;
    int m_shortcutsLoads = 0;
    ClockProgram m_program;
};
