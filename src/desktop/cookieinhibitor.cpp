// SPDX-License-Identifier: GPL-3.0-or-later
#include "cookieinhibitor.h"

#include <QCoreApplication>

namespace {
// The desktop entry's name without .desktop, as the session manager expects an application.
const QString ApplicationId = QStringLiteral("org.velanto.Velanto");
// Kept as uint, like NoWindow, so that QtDBus sends it as an unsigned 32-bit argument; a plain int
// would change the call's signature.
constexpr uint IdleFlag = 8;
// The session manager's inhibition is the session's, not a window's: it only uses the
// window to show whose it is.
constexpr uint NoWindow = 0;
} // namespace

// The lambda captures nothing, so it converts to the plain function pointer the struct holds; the
// reason reaches it as an argument at each request.
const CookieService CookieInhibitor::ScreenSaver = {
    QStringLiteral("org.freedesktop.ScreenSaver"),
    QStringLiteral("/org/freedesktop/ScreenSaver"),
    QStringLiteral("org.freedesktop.ScreenSaver"),
    QStringLiteral("UnInhibit"),
    [](const QString &reason) {
        return QVariantList {QCoreApplication::applicationName(), reason};
    },
};

const CookieService CookieInhibitor::SessionManager = {
    QStringLiteral("org.gnome.SessionManager"),
    QStringLiteral("/org/gnome/SessionManager"),
    QStringLiteral("org.gnome.SessionManager"),
    QStringLiteral("Uninhibit"),
    [](const QString &reason) {
        // The order and types are the call's signature, "susu": text, unsigned, text, unsigned.
        return QVariantList {ApplicationId, NoWindow, reason, IdleFlag};
    },
};

// The base watches the same name the calls go to. It sends no request while constructing, so
// inhibitCall() runs only once m_service is set.
CookieInhibitor::CookieInhibitor(const QDBusConnection &bus, const CookieService &service,
                                 const QString &reason, QObject *parent)
    : DBusInhibitor(bus, service.service, reason, parent), m_service(service)
{
}

QDBusMessage CookieInhibitor::inhibitCall() const
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        m_service.service, m_service.path, m_service.interface, QStringLiteral("Inhibit"));
    // With no owner for the name the call fails, and the base class waits for an owner or the next
    // start before it asks again.
    call.setAutoStartService(false);
    call.setArguments(m_service.inhibitArguments(reason()));
    return call;
}

std::optional<QDBusMessage> CookieInhibitor::releaseCall(const QString &owner,
                                                         const QDBusMessage &reply) const
{
    // Exactly one unsigned value, or the base class counts the reply as a refusal; this also makes
    // constFirst() below sound.
    if (reply.signature() != QLatin1String("u"))
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(owner, m_service.path, m_service.interface,
                                                       m_service.releaseMethod);
    // A cookie of 7 granted by :1.42 becomes the release method called with 7 on :1.42.
    call << reply.arguments().constFirst().toUInt();
    return call;
}
