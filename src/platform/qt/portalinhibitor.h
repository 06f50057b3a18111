// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/qt/dbusinhibitor.h"

// The XDG desktop portal's Inhibit interface, asked to hold off idleness only: Inhibit
// gives the path of a request object, and closing that request ends the inhibition.
class PortalInhibitor : public DBusInhibitor
{
    Q_OBJECT

public:
    static const QString Service;

    using DBusInhibitor::DBusInhibitor;

protected:
    QDBusMessage inhibitCall() const override;
    std::optional<QDBusMessage> releaseCall(const QDBusMessage &reply) const override;
};
