// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibilitystatus.h"

#include <QDBusConnection>
#include <QDBusMessage>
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
    // Read again by the bridge itself, as it reads them when the service appears: it turns
    // on (connecting to the accessibility bus the first time) or off as they now say.
    QMetaObject::invokeMethod(m_bridge, "serviceRegistered", Qt::QueuedConnection);
    Q_EMIT changed();
}
