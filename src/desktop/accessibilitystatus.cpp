// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibilitystatus.h"

#include "platform/qt/windowsystem.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QMetaObject>
#include <QStringList>
#include <QtCore/private/qobject_p.h>
#include <QtGui/private/qspiaccessiblebridge_p.h>

namespace {

const QString Service = QStringLiteral("org.a11y.Bus");
const QString Path = QStringLiteral("/org/a11y/bus");
const QString StatusInterface = QStringLiteral("org.a11y.Status");
const QString IsEnabled = QStringLiteral("IsEnabled");
const QString ScreenReaderEnabled = QStringLiteral("ScreenReaderEnabled");

// The object of the toolkit's bridge that keeps the connection to the accessibility bus
// and decides, from the status properties, whether the bridge is on. It is the one sender
// the bridge listens to that re-reads the properties when the launcher's service appears.
QObject *findBridgeConnection()
{
    QSpiAccessibleBridge *bridge = QSpiAccessibleBridge::instance();
    if (!bridge)
        return nullptr;
    for (QObject *sender : QObjectPrivate::get(bridge)->senderList()) {
        if (sender && sender->metaObject()->indexOfSlot("serviceRegistered()") >= 0)
            return sender;
    }
    return nullptr;
}

} // namespace

AccessibilityStatus::AccessibilityStatus(QObject *parent) : QObject(parent)
{
    if (WindowSystem::current() == WindowSystem::Kind::Other)
        return;
    m_bridge = findBridgeConnection();
    if (!m_bridge)
        return;
    QDBusConnection::sessionBus().connect(
        Service, Path, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"), this, SLOT(propertiesChanged(QDBusMessage)));
    for (const QString &name : {IsEnabled, ScreenReaderEnabled})
        readProperty(name);
}

void AccessibilityStatus::readProperty(const QString &name)
{
    // Asked without waiting: a launcher that is slow to answer must not hold up a tick.
    QDBusMessage get = QDBusMessage::createMethodCall(
        Service, Path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << StatusInterface << name;
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(get), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, name](QDBusPendingCallWatcher *call) {
                call->deleteLater();
                const QDBusMessage reply = call->reply();
                if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
                    return;
                m_status[name] = reply.arguments().first().value<QDBusVariant>().variant().toBool();
            });
}

void AccessibilityStatus::propertiesChanged(const QDBusMessage &message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.isEmpty() || arguments.first().toString() != StatusInterface || !m_bridge)
        return;
    // The signal carries the new values; a property only invalidated is asked for again.
    if (arguments.size() > 1) {
        const QVariantMap changed = qdbus_cast<QVariantMap>(arguments.at(1));
        for (auto it = changed.cbegin(); it != changed.cend(); ++it)
            m_status[it.key()] = it.value().toBool();
    }
    if (arguments.size() > 2)
        for (const QString &name : qdbus_cast<QStringList>(arguments.at(2)))
            readProperty(name);
    QSpiAccessibleBridge *bridge = QSpiAccessibleBridge::instance();
    if (!bridge)
        return;
    if (!bridge->dBusConnection().isConnected()) {
        // Not yet on the accessibility bus: the bridge reads the properties again as when
        // the service appears, and connects and turns on if they say so.
        QMetaObject::invokeMethod(m_bridge, "serviceRegistered", Qt::QueuedConnection);
    } else {
        // On the bus already (its address may come from the X server), but on or off as
        // the properties were at start-up: they decide now.
        const bool enabled = m_status.value(IsEnabled) || m_status.value(ScreenReaderEnabled);
        if (enabled != QAccessible::isActive())
            bridge->enabledChanged(enabled);
    }
    Q_EMIT changed();
}
