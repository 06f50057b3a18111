// SPDX-License-Identifier: GPL-3.0-or-later
#include "screenawake.h"

#include <QDBusPendingCallWatcher>
#include <QTimer>

namespace {
const QString Reason = QStringLiteral("Partita in corso");
const QString BusService = QStringLiteral("org.freedesktop.DBus");
const QString BusPath = QStringLiteral("/org/freedesktop/DBus");
const QString BusInterface = QStringLiteral("org.freedesktop.DBus");
// How long the end of the program may wait for its release to reach the bus.
constexpr int ShutDownBoundMilliseconds = 500;

QDBusMessage busCall(const QString &method)
{
    return QDBusMessage::createMethodCall(BusService, BusPath, BusInterface, method);
}
} // namespace

ScreenAwake::ScreenAwake(QObject *parent)
    : QObject(parent),
      // Connecting is the one step that waits for the bus daemon, once at start-up while
      // the clock stands still; Qt's accessibility and theme support connect the same way.
      m_bus(QDBusConnection::sessionBus()), m_portal(m_bus, Reason, this),
      m_screenSaver(m_bus, Reason, this)
{
    connect(&m_portal, &DBusInhibitor::failed, this, [this] { choose(&m_screenSaver); });
    if (m_bus.isConnected())
        probePortal();
}

// The portal usually starts on the first call to it, so a name the bus can activate counts
// as much as one that is running.
void ScreenAwake::probePortal()
{
    m_probesLeft = 2;
    auto ask = [this](QDBusMessage call, auto found) {
        auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, found](QDBusPendingCallWatcher *reply) {
                    reply->deleteLater();
                    if (reply->reply().type() == QDBusMessage::ReplyMessage
                        && found(reply->reply().arguments().value(0)))
                        m_portalFound = true;
                    if (--m_probesLeft == 0)
                        choose(m_portalFound ? static_cast<DBusInhibitor *>(&m_portal)
                                             : &m_screenSaver);
                });
    };
    QDBusMessage hasOwner = busCall(QStringLiteral("NameHasOwner"));
    hasOwner << PortalInhibitor::Service;
    ask(hasOwner, [](const QVariant &owned) { return owned.toBool(); });
    ask(busCall(QStringLiteral("ListActivatableNames")), [](const QVariant &names) {
        return names.toStringList().contains(PortalInhibitor::Service);
    });
}

void ScreenAwake::choose(DBusInhibitor *inhibitor)
{
    if (m_active == inhibitor)
        return;
    m_active = inhibitor;
    m_active->setWanted(m_running);
}

void ScreenAwake::setClockRunning(bool running)
{
    if (m_shuttingDown)
        return;
    m_running = running;
    if (m_active)
        m_active->setWanted(running);
}

void ScreenAwake::shutDown()
{
    if (m_shuttingDown)
        return;
    setClockRunning(false);
    m_shuttingDown = true;
    if (!m_active) {
        // Nothing was ever asked of the desktop.
        finishShutDown();
        return;
    }
    m_shutDownBound = new QTimer(this);
    m_shutDownBound->setSingleShot(true);
    connect(m_shutDownBound, &QTimer::timeout, this, &ScreenAwake::finishShutDown);
    m_shutDownBound->start(ShutDownBoundMilliseconds);
    // A request still on its way is released when its reply comes.
    for (DBusInhibitor *inhibitor :
         {static_cast<DBusInhibitor *>(&m_portal), static_cast<DBusInhibitor *>(&m_screenSaver)})
        connect(inhibitor, &DBusInhibitor::replied, this, &ScreenAwake::confirmSent);
    confirmSent();
}

// The bus daemon handles one connection's messages in order: once it answers a call sent
// after the release, the release has reached it.
void ScreenAwake::confirmSent()
{
    if (m_portal.isPending() || m_screenSaver.isPending())
        return;
    auto *watcher
        = new QDBusPendingCallWatcher(m_bus.asyncCall(busCall(QStringLiteral("GetId"))), this);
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
