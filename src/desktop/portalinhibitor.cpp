// SPDX-License-Identifier: GPL-3.0-or-later
#include "portalinhibitor.h"

#include <QDBusObjectPath>
#include <QVariantMap>

namespace {
// Only Inhibit is called on this object; the release goes to the path the reply names.
const QString Path = QStringLiteral("/org/freedesktop/portal/desktop");
constexpr uint IdleFlag = 8;
} // namespace

const QString PortalInhibitor::Service = QStringLiteral("org.freedesktop.portal.Desktop");

PortalInhibitor::PortalInhibitor(const QDBusConnection &bus, const QString &reason, QObject *parent)
    : DBusInhibitor(bus, Service, reason, parent)
{
}

QDBusMessage PortalInhibitor::inhibitCall() const
{
    // Auto-start stays at its default, on, so the bus may start a portal that is not yet running.
    QDBusMessage call = QDBusMessage::createMethodCall(
        Service, Path, QStringLiteral("org.freedesktop.portal.Inhibit"), QStringLiteral("Inhibit"));
    // No parent window: the portal would need a handle exported for it on Wayland, and
    // the inhibition is the same without one.
    call << QString() << IdleFlag << QVariantMap {{QStringLiteral("reason"), reason()}};
    return call;
}

std::optional<QDBusMessage> PortalInhibitor::releaseCall(const QString &owner,
                                                         const QDBusMessage &reply) const
{
    // Exactly one object path is accepted; another reply yields no release, and the base class
    // then treats the request as failed.
    if (reply.signature() != QLatin1String("o"))
        return std::nullopt;
    const QString request = reply.arguments().constFirst().value<QDBusObjectPath>().path();
    // Close takes no arguments, since the path alone tells which inhibition ends.
    return QDBusMessage::createMethodCall(
        owner, request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Close"));
}
