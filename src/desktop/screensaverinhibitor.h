// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/dbusinhibitor.h"

// The screen saver of the desktop session (org.freedesktop.ScreenSaver: KDE, xscreensaver,
// xfce4-screensaver, light-locker): Inhibit gives a cookie, UnInhibit with that cookie ends
// the inhibition.
class ScreenSaverInhibitor : public DBusInhibitor
{
    Q_OBJECT

public:
    static const QString Service;

    ScreenSaverInhibitor(const QDBusConnection &bus, const QString &reason,
                         QObject *parent = nullptr);

protected:
    QDBusMessage inhibitCall() const override;
    std::optional<QDBusMessage> releaseCall(const QString &owner,
                                            const QDBusMessage &reply) const override;
};
