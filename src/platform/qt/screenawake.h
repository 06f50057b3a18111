// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/qt/portalinhibitor.h"
#include "platform/qt/screensaverinhibitor.h"

#include <QDBusConnection>
#include <QObject>

class QTimer;

// Keeps the screen awake while the clock runs: through the desktop portal when the session
// bus has one (running or ready to be started), otherwise through the session's screen
// saver. Everything it asks the desktop is asynchronous, so no service, slow or missing,
// holds up a tick or a key; without a bus or a service it does nothing and says nothing.
class ScreenAwake : public QObject
{
    Q_OBJECT

public:
    explicit ScreenAwake(QObject *parent = nullptr);

    void setClockRunning(bool running);

    // Releases what is held for good. released() follows once the release is on the bus,
    // or after a short bound if the bus or a service is too slow to tell.
    void shutDown();

Q_SIGNALS:
    void released();

private:
    void probePortal();
    void choose(DBusInhibitor *inhibitor);
    void confirmSent();
    void finishShutDown();

    QDBusConnection m_bus;
    PortalInhibitor m_portal;
    ScreenSaverInhibitor m_screenSaver;
    DBusInhibitor *m_active = nullptr;
    bool m_running = false;
    int m_probesLeft = 0;
    bool m_portalFound = false;
    bool m_shuttingDown = false;
    bool m_released = false;
    QTimer *m_shutDownBound = nullptr;
};
