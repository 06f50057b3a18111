// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/dbusinhibitor.h"

// The XDG desktop portal's Inhibit interface, asked to hold off idleness only: Inhibit
// gives the path of a request object, and closing that request ends the inhibition.
// The portal's answer proves little (its backend may have been refused by the desktop and
// say nothing), so it is used only inside a sandbox, where it is the one way out.
class PortalInhibitor : public DBusInhibitor
{
    Q_OBJECT

public:
    static const QString Service;

    PortalInhibitor(const QDBusConnection &bus, const QString &reason, QObject *parent = nullptr);

protected:
    QDBusMessage inhibitCall() const override;
    std::optional<QDBusMessage> releaseCall(const QString &owner,
                                            const QDBusMessage &reply) const override;
};
