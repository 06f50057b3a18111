// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/mainwindowform.h"
#include "app/mainwindowhost.h"
#include "app/optionscommand.h"
#include "app/startup.h"
#include "keyboard/keysides.h"
#include "keyboard/shortcutsdialoghost.h"
#include "keyboard/shortcutsform.h"
#include "platform/formslot.h"
#include "platform/localeconventions.h"
#include "platform/signalslots.h"
#include "record/moverecord.h"
#include "settings/optionsform.h"
#include "settings/settingsmodel.h"

#include <memory>
#include <string>

class SteadyClock;
struct ClockSessionContext;

// Where the program's windows come from, and who is told when the last of them has gone:
// the toolkit's windows in the program, plain stand-ins in the tests.
class ProgramWindows
{
public:
    virtual std::unique_ptr<MainWindowForm> makeMainWindow(const ClockSessionContext &context,
                                                           MainWindowHost &host)
        = 0;
    virtual std::unique_ptr<OptionsForm> makeOptions(OptionsDialogHost &host) = 0;
    virtual std::unique_ptr<ShortcutsForm> makeShortcuts(ShortcutsDialogHost &host) = 0;
    virtual std::unique_ptr<Form> makeAbout() = 0;
    virtual std::unique_ptr<Form> makeCorrection(MainWindowForm &mainWindow) = 0;
    virtual std::unique_ptr<Form> makeRecord(MainWindowForm &mainWindow, MoveRecord &record) = 0;
    // Every window has been unloaded: the program has ended.
    virtual void programEnded() = 0;

protected:
    ~ProgramWindows() = default;
};

// The program without a toolkit: its windows, loaded and unloaded as the clock needs
// them, what outlives every window (the settings and the key sides with their stored
// copies), the two signal slots, start-up and shut-down. It answers each window's host
// interface, so a window sees only its own narrow view of it.
class ClockProgram final : public OptionsDialogHost,
                           public ShortcutsDialogHost,
                           private SignalSlots,
                           private MainWindowHost
{
public:
    // With DialogLoading::Deferred the two dialogs that start-up loads come once the list
    // of loaded windows is settled (FormList::settle), or earlier if anything reaches for
    // them first.
    ClockProgram(const SteadyClock &clock, LocaleConventions locale, DialogLoading dialogs,
                 ProgramWindows &windows);
    ~ClockProgram();

    // Closes the main window as its close box or "Esci" does: every window is unloaded.
    void closeMainWindow() override;
    bool isRunning() const { return m_forms.count() > 0; }

    FormList &forms() { return m_forms; }
    FormSlotBase *window(const std::string &name);
    FormSlot<MainWindowForm> &orologio() { return m_orologio; }
    FormSlot<OptionsForm> &impostazioni() { return m_impostazioni; }
    FormSlot<ShortcutsForm> &scorciatoie() { return m_scorciatoie; }
    FormSlot<Form> &informazioni() { return m_informazioni; }
    // Built when first chosen, never loaded hidden.
    FormSlot<Form> &correzione() { return m_correzione; }
    // Built when first chosen, never loaded hidden; the record it shows outlives it.
    FormSlot<Form> &registro() { return m_registro; }
    const MoveRecord &record() const { return m_record; }
    // The session of the main window, loaded hidden first as for any reader.
    ClockSession &session();

    // OptionsDialogHost and ShortcutsDialogHost. The dialogs write the main window through
    // its session, which says their status as it says its own.
    SettingsModel &settings() override { return m_settings; }
    KeySides &keySides() override { return m_keySides; }
    SignalSlots &signalSlots() override { return *this; }
    ShortcutsForm &shortcutsForm() override { return m_scorciatoie.get(); }
    MainWindowControls &mainWindowControls() override;
    void announce(const std::string &message) override;

    const SteadyClock &clock() const { return m_clock; }
    const LocaleConventions &locale() const { return m_locale; }
    DialogLoading dialogLoading() const { return m_dialogLoading; }

private:
    // MainWindowHost
    void showWindow(Window which) override;
    void startUp(ClockSession &session) override;
    void shutDown() override;

    // SignalSlots: captions of the main window's labels, empty while it is not loaded.
    std::string optionsSlot() const override;
    void setOptionsSlot(const std::string &text) override;
    std::string shortcutsSlot() const override;
    void setShortcutsSlot(const std::string &text) override;
    std::string slotCaption(int label) const;
    void setSlotCaption(int label, const std::string &text);

    const SteadyClock &m_clock;
    LocaleConventions m_locale;
    DialogLoading m_dialogLoading;
    ProgramWindows &m_windows;
    // The game's moves, kept whether or not the record's window is open; it outlives every
    // window that shows it.
    MoveRecord m_record;
    FormList m_forms;
    FormSlot<MainWindowForm> m_orologio;
    FormSlot<OptionsForm> m_impostazioni;
    FormSlot<ShortcutsForm> m_scorciatoie;
    FormSlot<Form> m_informazioni;
    FormSlot<Form> m_correzione;
    FormSlot<Form> m_registro;
    SettingsModel m_settings;
    KeySides m_keySides;
};
