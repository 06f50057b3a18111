// SPDX-License-Identifier: GPL-3.0-or-later
#include "screensaverinhibitor.h"

#include <QCoreApplication>

namespace {
const QString Path = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString Interface = QStringLiteral("org.freedesktop.ScreenSaver");
} // namespace

const QString ScreenSaverInhibitor::Service = QStringLiteral("org.freedesktop.ScreenSaver");

ScreenSaverInhibitor::ScreenSaverInhibitor(const QDBusConnection &bus, const QString &reason,
                                           QObject *parent)
    : DBusInhibitor(bus, Service, reason, parent)
{
}

QDBusMessage ScreenSaverInhibitor::inhibitCall() const
{
    QDBusMessage call
        = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Inhibit"));
    // A screen saver is part of the session: one that is not running is not started for
    // the clock's sake, and is asked once it appears.
    call.setAutoStartService(false);
    call << QCoreApplication::applicationName() << reason();
    return call;
}

std::optional<QDBusMessage> ScreenSaverInhibitor::releaseCall(const QString &owner,
                                                              const QDBusMessage &reply) const
{
    if (reply.signature() != QLatin1String("u"))
        return std::nullopt;
    QDBusMessage call
        = QDBusMessage::createMethodCall(owner, Path, Interface, QStringLiteral("UnInhibit"));
    call << reply.arguments().constFirst().toUInt();
    return call;
}
