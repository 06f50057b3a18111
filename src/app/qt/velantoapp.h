// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/clocksession.h"
#include "app/mainwindowhost.h"
#include "app/optionscommand.h"
#include "app/startup.h"
#include "engine/clockevents.h"
#include "keyboard/keysides.h"
#include "keyboard/shortcutsdialoghost.h"
#include "keyboard/shortcutsform.h"
#include "platform/formslot.h"
#include "platform/localeconventions.h"
#include "platform/signalslots.h"
#include "record/moverecord.h"
#include "settings/optionsform.h"
#include "settings/settingsmodel.h"

#include <QObject>

#include <memory>
#include <string>

class Correzione;
class Informazioni;
class MainWindowControls;
class Orologio;
class Registro;
class ScreenAwake;
class SteadyClock;

// The program: its windows, loaded and unloaded as the clock needs them, and what
// outlives every window (the stored copies of the two dialogs). The executable and the
// scenario player each make one; the player passes a virtual clock and drives the ticks.
// Each window gets only its own narrow view of it.
class VelantoApp : public QObject,
                   public OptionsDialogHost,
                   public ShortcutsDialogHost,
                   private SignalSlots,
                   private MainWindowHost,
                   private ClockEvents
{
    Q_OBJECT

public:
    enum class TickSource { Timer, Manual };

    // With DialogLoading::Deferred the two dialogs that start-up loads are built once the
    // main window's first frame is drawn, or earlier if anything reaches for them first.
    VelantoApp(const SteadyClock &clock, TickSource ticks, LocaleConventions locale,
               DialogLoading dialogs = DialogLoading::Deferred);
    ~VelantoApp() override;

    // Loads the main window (its Load is the start-up sequence), shows it and starts
    // its timer. The program on its own timer also keeps the screen awake while the clock
    // runs, talking to the desktop from its first frame on (or its first run, if that
    // comes sooner); on virtual time nothing is asked of the desktop.
    void start();

    DialogLoading dialogLoading() const { return m_dialogLoading; }

    // Closes the main window as its close box or "Esci" does: every window is unloaded,
    // and the screen is let go before the program ends.
    void closeMainWindow() override;

    bool isRunning() const { return m_forms.count() > 0; }

    FormList &forms() { return m_forms; }
    FormSlotBase *window(const std::string &name);

    FormSlot<Orologio> &orologio() { return m_orologio; }
    // The main window as the dialogs write it, loaded hidden first as for any reader.
    MainWindowControls &mainWindowControls() override;
    // A dialog's message, heard through the main window's announcements.
    void announce(const std::string &message) override;
    // A screen reader has just started: the main window tells it where the game stands.
    void screenReaderStarted();
    FormSlot<OptionsForm> &impostazioni() { return m_impostazioni; }
    FormSlot<ShortcutsForm> &scorciatoie() { return m_scorciatoie; }
    FormSlot<Informazioni> &informazioni() { return m_informazioni; }
    // Built when first chosen, never loaded hidden.
    FormSlot<Correzione> &correzione() { return m_correzione; }
    // Built when first chosen, never loaded hidden; the record it shows outlives it.
    FormSlot<Registro> &registro() { return m_registro; }
    const MoveRecord &record() const { return m_record; }

    SettingsModel &settings() override { return m_settings; }
    KeySides &keySides() override { return m_keySides; }
    SignalSlots &signalSlots() override { return *this; }
    ShortcutsForm &shortcutsForm() override { return m_scorciatoie.get(); }
    const SteadyClock &clock() const { return m_clock; }
    TickSource tickSource() const { return m_tickSource; }
    const LocaleConventions &locale() const { return m_locale; }

Q_SIGNALS:
    // The last window has been unloaded: the program has ended.
    void ended();
    // The main window is telling a listening reader where the game stands.
    void orientationComing();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // MainWindowHost
    void showWindow(Window which) override;
    void startUp(ClockSession &session) override;
    void shutDown() override;

    // ClockEvents: the screen is kept awake while the clock runs.
    void runStateChanged(RunState state) override;

    ScreenAwake *screenAwake(); // made when first needed; none on virtual time
    // The slots live as captions of the main window's labels.
    std::string optionsSlot() const override;
    void setOptionsSlot(const std::string &text) override;
    std::string shortcutsSlot() const override;
    void setShortcutsSlot(const std::string &text) override;

    const SteadyClock &m_clock;
    TickSource m_tickSource;
    LocaleConventions m_locale;
    DialogLoading m_dialogLoading;
    // The game's moves, kept whether or not the record's window is open; it outlives every
    // window that shows it.
    MoveRecord m_record;
    FormList m_forms;
    FormSlot<Orologio> m_orologio;
    FormSlot<OptionsForm> m_impostazioni;
    FormSlot<ShortcutsForm> m_scorciatoie;
    FormSlot<Informazioni> m_informazioni;
    FormSlot<Correzione> m_correzione;
    FormSlot<Registro> m_registro;
    SettingsModel m_settings;
    KeySides m_keySides;
    std::unique_ptr<ScreenAwake> m_screenAwake;
};
