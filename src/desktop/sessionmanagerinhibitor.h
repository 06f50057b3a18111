// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/dbusinhibitor.h"

// The session manager of GNOME, MATE and Cinnamon (all three own org.gnome.SessionManager
// with the same interface), asked to hold off idleness: Inhibit gives a cookie,
// Uninhibit with that cookie ends the inhibition. Their screen savers and power managers
// follow what the session manager holds.
class SessionManagerInhibitor : public DBusInhibitor
{
    Q_OBJECT

public:
    static const QString Service;
    static const QString ApplicationId;

    SessionManagerInhibitor(const QDBusConnection &bus, const QString &reason,
                            QObject *parent = nullptr);

protected:
    QDBusMessage inhibitCall() const override;
    std::optional<QDBusMessage> releaseCall(const QString &owner,
                                            const QDBusMessage &reply) const override;
};
