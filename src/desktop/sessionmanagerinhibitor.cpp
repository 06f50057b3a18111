// SPDX-License-Identifier: GPL-3.0-or-later
#include "sessionmanagerinhibitor.h"

namespace {
const QString Path = QStringLiteral("/org/gnome/SessionManager");
const QString Interface = QStringLiteral("org.gnome.SessionManager");
constexpr uint IdleFlag = 8;
// The inhibition is the session's, not a window's: the session manager only uses the
// window to show whose it is.
constexpr uint NoWindow = 0;
} // namespace

const QString SessionManagerInhibitor::Service = QStringLiteral("org.gnome.SessionManager");
// The desktop entry's name without .desktop, as the session manager expects an application.
const QString SessionManagerInhibitor::ApplicationId = QStringLiteral("org.velanto.Velanto");

SessionManagerInhibitor::SessionManagerInhibitor(const QDBusConnection &bus, const QString &reason,
                                                 QObject *parent)
    : DBusInhibitor(bus, Service, reason, parent)
{
}

QDBusMessage SessionManagerInhibitor::inhibitCall() const
{
    QDBusMessage call
        = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Inhibit"));
    call.setAutoStartService(false);
    call << ApplicationId << NoWindow << reason() << IdleFlag;
    return call;
}

std::optional<QDBusMessage> SessionManagerInhibitor::releaseCall(const QString &owner,
                                                                 const QDBusMessage &reply) const
{
    if (reply.signature() != QLatin1String("u"))
        return std::nullopt;
    QDBusMessage call
        = QDBusMessage::createMethodCall(owner, Path, Interface, QStringLiteral("Uninhibit"));
    call << reply.arguments().constFirst().toUInt();
    return call;
}
