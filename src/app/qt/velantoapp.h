// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/clockprogram.h"
#include "engine/clockevents.h"
#include "platform/qt/announcer.h"

#include <QObject>

#include <memory>

class Orologio;
class ScreenAwake;

// The program on Qt: the clock's program object with the toolkit's windows, the holders
// that keep the screen awake while the clock runs, and the main window's first frame. The
// executable and the scenario player each make one; the player passes a virtual clock and
// drives the ticks.
class VelantoApp : public QObject, private ProgramWindows, private ClockEvents
{
    Q_OBJECT

public:
    enum class TickSource { Timer, Manual };

    // With DialogLoading::Deferred the two dialogs that start-up loads are built once the
    // main window's first frame is drawn, or earlier if anything reaches for them first.
    // With Announcing::Always the clock speaks whether or not a screen reader listens.
    VelantoApp(const SteadyClock &clock, TickSource ticks, LocaleConventions locale,
               DialogLoading dialogs = DialogLoading::Deferred,
               Announcer::Announcing announcing = Announcer::Announcing::WhenListening);
    ~VelantoApp() override;

    // Loads the main window (its Load is the start-up sequence), shows it and starts
    // its timer. The program on its own timer also keeps the screen awake while the clock
    // runs, talking to the desktop from its first frame on (or its first run, if that
    // comes sooner); on virtual time nothing is asked of the desktop.
    void start();

    ClockProgram &program() { return m_program; }
    // The main window, loaded hidden first as for any reader.
    Orologio &mainWindow();
    // A screen reader has just started: the main window tells it where the game stands.
    void screenReaderStarted();

Q_SIGNALS:
    // The last window has been unloaded and the screen let go: the program has ended.
    void ended();
    // The main window is telling a listening reader where the game stands.
    void orientationComing();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // ProgramWindows: the Qt windows; at the end the screen is let go first.
    std::unique_ptr<MainWindowForm> makeMainWindow(const ClockSessionContext &context,
                                                   MainWindowHost &host) override;
    std::unique_ptr<OptionsForm> makeOptions(OptionsDialogHost &host) override;
    std::unique_ptr<ShortcutsForm> makeShortcuts(ShortcutsDialogHost &host) override;
    std::unique_ptr<Form> makeAbout() override;
    std::unique_ptr<Form> makeCorrection(MainWindowForm &mainWindow) override;
    std::unique_ptr<Form> makeRecord(MainWindowForm &mainWindow, MoveRecord &record) override;
    void programEnded() override;

    // ClockEvents: the screen is kept awake while the clock runs.
    void runStateChanged(RunState state) override;

    ScreenAwake *screenAwake(); // made when first needed; none on virtual time

    TickSource m_tickSource;
    Announcer::Announcing m_announcing;
    ClockProgram m_program;
    std::unique_ptr<ScreenAwake> m_screenAwake;
};
