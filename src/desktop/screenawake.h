// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/dbusinhibitor.h"
#include "desktop/waylandidleinhibit.h"
#include "desktop/x11saversuspend.h"

#include <QDBusConnection>
#include <QObject>

#include <memory>
#include <vector>

class QTimer;
class QWindow;

// Keeps the screen awake while the clock runs, through every holder the desktop has:
// the session manager (GNOME, MATE, Cinnamon), the session's screen saver (KDE,
// xscreensaver, Xfce), the X server's own saver, the Wayland compositor's idle inhibitor on
// the main window, and inside a sandbox the desktop portal.
// Each that is missing costs nothing. Everything it asks the desktop is asynchronous, so no
// service, slow or missing, holds up a tick or a key; without a bus or a service it does
// nothing and says nothing.
class ScreenAwake : public QObject
{
    Q_OBJECT

public:
    explicit ScreenAwake(QObject *parent = nullptr);
    ~ScreenAwake() override;

    // The main window, which carries the inhibitor a Wayland compositor honours.
    void setWindow(QWindow *window);
    void setClockRunning(bool running);

    // Releases what is held for good. released() follows once the release is on the bus,
    // or after a short bound if the bus or a service is too slow to tell.
    void shutDown();

    // Flatpak and Snap: only the portal reaches the desktop's services from in there.
    static bool sandboxed();

Q_SIGNALS:
    void released();

private:
    void confirmSent();
    void finishShutDown();

    QDBusConnection m_bus;
    std::vector<std::unique_ptr<DBusInhibitor>> m_inhibitors;
    X11SaverSuspend m_x11;
    WaylandIdleInhibit m_wayland;
    bool m_shuttingDown = false;
    bool m_released = false;
    QTimer *m_shutDownBound = nullptr;
};
