// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/qt/orologio.h"
#include "app/qt/velantoapp.h"
#include "fakeclock.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

#include <memory>

// The program as it stands right after start-up, on a fake clock at zero with its ticks
// driven by hand: each widget test function starts from one and ends it.
// The program's own timer is started only when asked for, at the clock's time then. The
// offscreen platform has no accessibility bridge: a test that listens to the clock asks for
// every announcement, as while a screen reader runs.
inline std::unique_ptr<VelantoApp>
startApp(FakeClock &clock, VelantoApp::TickSource ticks = VelantoApp::TickSource::Manual,
         std::int64_t milliseconds = 0,
         Announcer::Announcing announcing = Announcer::Announcing::WhenListening)
{
    clock.setMilliseconds(milliseconds);
    auto app = std::make_unique<VelantoApp>(clock, ticks, LocaleConventions::italian(),
                                            DialogLoading::Deferred, announcing);
    app->start();
    return app;
}

// Deletes the windows whose deletion an unload deferred, as the event loop would.
inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Ends the program and deletes the windows it left behind.
inline void endApp(std::unique_ptr<VelantoApp> &app)
{
    app.reset();
    flushDeletes();
}

// The fixture of a window test: a test's init() starts the program, its cleanup() ends it,
// and in between `m_app->` reaches the program object as a pointer to it would.
class StartedApp
{
public:
    void start(VelantoApp::TickSource ticks = VelantoApp::TickSource::Manual,
               std::int64_t milliseconds = 0,
               Announcer::Announcing announcing = Announcer::Announcing::WhenListening)
    {
        m_app = startApp(m_clock, ticks, milliseconds, announcing);
    }
    // The program started again, as while a screen reader listens.
    void restartListening()
    {
        end();
        start(VelantoApp::TickSource::Manual, 0, Announcer::Announcing::Always);
    }
    void end() { endApp(m_app); }

    ClockProgram *operator->() const { return &m_app->program(); }
    ClockProgram &operator*() const { return m_app->program(); }
    VelantoApp &app() const { return *m_app; }
    FakeClock &clock() { return m_clock; }
    Orologio &mainWindow() const { return m_app->mainWindow(); }

    // Shows a window as its menu item does and makes it the active window.
    template<class Window, class Contract>
    Window &shown(FormSlot<Contract> &slot) const
    {
        slot.show();
        auto &window = dynamic_cast<Window &>(slot.get());
        QApplication::setActiveWindow(&window);
        return window;
    }

private:
    FakeClock m_clock;
    std::unique_ptr<VelantoApp> m_app;
};
