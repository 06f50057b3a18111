// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/dbusinhibitor.h"

#include <QVariantList>

// A service whose Inhibit gives a cookie, and whose release method, given that cookie back,
// ends the inhibition.
struct CookieService
{
    QString service;
    QString path;
    QString interface;
    // UnInhibit or Uninhibit, as the service spells it.
    QString releaseMethod;
    // What Inhibit is given, for the reason the desktop may show.
    QVariantList (*inhibitArguments)(const QString &reason);
};

// The inhibitor of one cookie service. Neither service is started for the clock's sake: each
// is part of the session, and one that is not running is asked once it appears.
class CookieInhibitor : public DBusInhibitor
{
    Q_OBJECT

public:
    // The screen saver of the desktop session (org.freedesktop.ScreenSaver: KDE,
    // xscreensaver, xfce4-screensaver, light-locker).
    static const CookieService ScreenSaver;
    // The session manager of GNOME, MATE and Cinnamon (all three own org.gnome.SessionManager
    // with the same interface), asked to hold off idleness. Their screen savers and power
    // managers follow what the session manager holds.
    static const CookieService SessionManager;

    CookieInhibitor(const QDBusConnection &bus, const CookieService &service, const QString &reason,
                    QObject *parent = nullptr);

protected:
    QDBusMessage inhibitCall() const override;
    std::optional<QDBusMessage> releaseCall(const QString &owner,
                                            const QDBusMessage &reply) const override;

private:
    CookieService m_service;
};
