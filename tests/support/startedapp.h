// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/qt/velantoapp.h"
#include "fakeclock.h"

#include <QCoreApplication>
#include <QEvent>

#include <memory>

// The program as it stands right after start-up, on a fake clock at zero with its ticks
// driven by hand: each widget test function starts from one and ends it.
inline std::unique_ptr<VelantoApp> startApp(FakeClock &clock)
{
    clock.setMilliseconds(0);
    auto app = std::make_unique<VelantoApp>(clock, VelantoApp::TickSource::Manual,
                                            LocaleConventions::italian());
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
