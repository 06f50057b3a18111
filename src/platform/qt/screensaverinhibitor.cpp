// SPDX-License-Identifier: GPL-3.0-or-later
#include "screensaverinhibitor.h"

#include <QCoreApplication>

namespace {
const QString Path = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString Interface = QStringLiteral("org.freedesktop.ScreenSaver");
} // namespace

const QString ScreenSaverInhibitor::Service = QStringLiteral("org.freedesktop.ScreenSaver");

// The name and the reason go in as two strings, in the order Inhibit expects them.
QDBusMessage ScreenSaverInhibitor::inhibitCall() const
{
    QDBusMessage call
        = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Inhibit"));
    call << QCoreApplication::applicationName() << reason();
    return call;
}

std::optional<QDBusMessage> ScreenSaverInhibitor::releaseCall(const QDBusMessage &reply) const
{
    // Signature "u" means exactly one unsigned 32-bit value, the cookie. Any other reply gives no
    // release call, so constFirst() below always has an argument to take.
    if (reply.signature() != QLatin1String("u"))
        return std::nullopt;
    QDBusMessage call
        = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("UnInhibit"));
    // Sent as an unsigned integer, so the argument keeps the D-Bus type the cookie came in.
    call << reply.arguments().constFirst().toUInt();
    return call;
}
