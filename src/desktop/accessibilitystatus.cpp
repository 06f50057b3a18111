// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibilitystatus.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QMetaObject>
#include <QStringList>
#include <QtCore/private/qobject_p.h>
#include <QtGui/private/qspiaccessiblebridge_p.h>

namespace {

const QString Service = QStringLiteral("org.a11y.Bus");
const QString Path = QStringLiteral("/org/a11y/bus");
const QString StatusInterface = QStringLiteral("org.a11y.Status");

// The object of the toolkit's bridge that keeps the connection to the accessibility bus
// and decides, from the status properties, whether the bridge is on. It is the one sender
// the bridge listens to that re-reads the properties when the launcher's service appears.
QObject *bridgeConnection()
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

bool statusProperty(const QString &name)
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        Service, Path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << StatusInterface << name;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(get, QDBus::Block, 2000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    return reply.arguments().first().value<QDBusVariant>().variant().toBool();
}

} // namespace

AccessibilityStatus::AccessibilityStatus(QObject *parent) : QObject(parent)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("xcb"))
        && !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    m_bridge = bridgeConnection();
    if (!m_bridge)
        return;
    QDBusConnection::sessionBus().connect(
        Service, Path, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"), this, SLOT(propertiesChanged(QDBusMessage)));
}

void AccessibilityStatus::propertiesChanged(const QDBusMessage &message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.isEmpty() || arguments.first().toString() != StatusInterface || !m_bridge)
        return;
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
        const bool enabled = statusProperty(QStringLiteral("IsEnabled"))
            || statusProperty(QStringLiteral("ScreenReaderEnabled"));
        if (enabled != QAccessible::isActive())
            bridge->enabledChanged(enabled);
    }
    Q_EMIT changed();
}
