// SPDX-License-Identifier: GPL-3.0-or-later
#include "screenreaderwatch.h"

#include "desktop/accessibilitystatus.h"

#include <QAccessible>
#include <QDBusMessage>
#include <QtGui/private/qspiaccessiblebridge_p.h>

namespace {

const QString BusService = QStringLiteral("org.freedesktop.DBus");
const QString BusPath = QStringLiteral("/org/freedesktop/DBus");
const QString ReaderPath = QStringLiteral("/org/a11y/atspi/screenreader");
const QString ReaderInterface = QStringLiteral("org.a11y.atspi.Event.ScreenReader");
// A reader sends both as it moves to an object: the mode it follows it in (focus tracking,
// flat review) and the region it looks at.
const char *const ReaderEvents[] = {"ModeChanged", "RegionChanged"};

} // namespace

ScreenReaderWatch::ScreenReaderWatch(AccessibilityStatus &status, QObject *parent) : QObject(parent)
{
    QObject *connection = status.bridgeConnection();
    if (!connection)
        return;
    // Followed at once, in the same turn as the bridge itself, so that the watch is on the bus
    // before the clock can say anything there.
    connect(connection, SIGNAL(enabledChanged(bool)), this, SLOT(follow()));
    connect(&status, &AccessibilityStatus::changed, this, &ScreenReaderWatch::follow);
    follow();
}

void ScreenReaderWatch::follow()
{
    QSpiAccessibleBridge *bridge = QSpiAccessibleBridge::instance();
    if (!bridge)
        return;
    QDBusConnection bus = bridge->dBusConnection();
    const bool on = bus.isConnected() && QAccessible::isActive();
    const QString name = on ? bus.baseService() : QString();
    if (name == m_ownName)
        return;
    if (m_bus)
        listen(*m_bus, false);
    m_bus.reset();
    m_ownName = name;
    if (!on)
        return;
    m_bus = bus;
    listen(*m_bus, true);
    m_starts.joined();
}

void ScreenReaderWatch::listen(QDBusConnection &bus, bool on)
{
    const auto change
        = [&bus, on, this](const QString &service, const QString &path, const QString &interface,
                           const QString &name, const char *slot) {
              if (on)
                  bus.connect(service, path, interface, name, this, slot);
              else
                  bus.disconnect(service, path, interface, name, this, slot);
          };
    change(BusService, BusPath, BusService, QStringLiteral("NameOwnerChanged"),
           SLOT(nameOwnerChanged(QString, QString, QString)));
    for (const char *event : ReaderEvents)
        change(QString(), ReaderPath, ReaderInterface, QString::fromLatin1(event),
               SLOT(focusFollowed(QDBusMessage)));
}

void ScreenReaderWatch::nameOwnerChanged(const QString &name, const QString &oldOwner,
                                         const QString &newOwner)
{
    // A connection's own name, not a well-known one: a client that came or went.
    if (!name.startsWith(QLatin1Char(':')) || name == m_ownName)
        return;
    if (oldOwner.isEmpty() && !newOwner.isEmpty())
        m_starts.connected(name.toStdString());
    else if (newOwner.isEmpty())
        m_starts.left(name.toStdString());
}

void ScreenReaderWatch::focusFollowed(const QDBusMessage &message)
{
    if (m_starts.focusFollowed(message.service().toStdString()))
        Q_EMIT readerStarted();
}
