// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/qt/dbusinhibitor.h"

// The screen saver of the desktop session (org.freedesktop.ScreenSaver): Inhibit gives a
// cookie, UnInhibit with that cookie ends the inhibition.
class ScreenSaverInhibitor : public DBusInhibitor
{
    Q_OBJECT

public:
    static const QString Service;

    using DBusInhibitor::DBusInhibitor;

protected:
    QDBusMessage inhibitCall() const override;
    std::optional<QDBusMessage> releaseCall(const QDBusMessage &reply) const override;
};
