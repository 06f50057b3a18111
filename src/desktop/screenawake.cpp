// SPDX-License-Identifier: GPL-3.0-or-later
#include "screenawake.h"

#include "desktop/cookieinhibitor.h"
#include "desktop/portalinhibitor.h"

#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QTimer>

namespace {
const QString Reason = QStringLiteral("Partita in corso");
// How long the end of the program may wait for its release to reach the bus.
constexpr int ShutDownBoundMilliseconds = 500;
} // namespace

ScreenAwake::ScreenAwake(QObject *parent)
    : QObject(parent),
      // Connecting is the one step that waits for the bus daemon, once at start-up while
      // the clock stands still; Qt's accessibility and theme support connect the same way.
      m_bus(QDBusConnection::sessionBus())
{
    if (!m_bus.isConnected())
        return;
    m_inhibitors.push_back(
        std::make_unique<CookieInhibitor>(m_bus, CookieInhibitor::SessionManager, Reason));
    m_inhibitors.push_back(
        std::make_unique<CookieInhibitor>(m_bus, CookieInhibitor::ScreenSaver, Reason));
    // Outside a sandbox the portal's backend would only call the services above, with
    // less to go on than the program has itself.
    if (sandboxed())
        m_inhibitors.push_back(std::make_unique<PortalInhibitor>(m_bus, Reason));
}

ScreenAwake::~ScreenAwake() = default;

bool ScreenAwake::sandboxed()
{
    return QFileInfo::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP");
}

void ScreenAwake::setWindow(QWindow *window)
{
    m_wayland.setWindow(window);
}

void ScreenAwake::setClockRunning(bool running)
{
    if (m_shuttingDown)
        return;
    m_x11.setSuspended(running);
    m_wayland.setInhibited(running);
    for (const auto &inhibitor : m_inhibitors)
        inhibitor->setWanted(running);
}

void ScreenAwake::shutDown()
{
    if (m_shuttingDown)
        return;
    setClockRunning(false);
    m_shuttingDown = true;
    if (m_inhibitors.empty()) {
        // Nothing was ever asked of a bus.
        finishShutDown();
        return;
    }
    m_shutDownBound = new QTimer(this);
    m_shutDownBound->setSingleShot(true);
    connect(m_shutDownBound, &QTimer::timeout, this, &ScreenAwake::finishShutDown);
    m_shutDownBound->start(ShutDownBoundMilliseconds);
    // A request still on its way is released when its reply comes.
    for (const auto &inhibitor : m_inhibitors)
        connect(inhibitor.get(), &DBusInhibitor::replied, this, &ScreenAwake::confirmSent);
    confirmSent();
}

// The bus daemon handles one connection's messages in order: once it answers a call sent
// after the releases, they have reached it.
void ScreenAwake::confirmSent()
{
    for (const auto &inhibitor : m_inhibitors) {
        if (inhibitor->isPending())
            return;
    }
    auto *watcher = new QDBusPendingCallWatcher(
        m_bus.asyncCall(busDaemonCall(QStringLiteral("GetId"))), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        finishShutDown();
    });
}

void ScreenAwake::finishShutDown()
{
    if (m_released)
        return;
    m_released = true;
    Q_EMIT released();
}
