// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QDBusMessage;

// The desktop's accessibility setting as it changes, the org.a11y.Status properties of the
// accessibility bus launcher (IsEnabled, ScreenReaderEnabled) on the session bus.
//
// The toolkit reads them once, when the launcher's service appears, and never again: a
// clock started while the setting was off stayed out of the screen reader's reach for
// good, however late the reader came and turned the setting on. This watcher hears the
// properties change and has the toolkit's accessibility bridge read them again, so that
// the bridge connects, registers the program and makes its announcements heard from then
// on; turned off, the bridge stops and the announcements cost nothing again.
class AccessibilityStatus : public QObject
{
    Q_OBJECT

public:
    explicit AccessibilityStatus(QObject *parent = nullptr);

    // Whether the toolkit's bridge could be reached: the program runs with the AT-SPI
    // bridge of the toolkit this was built for.
    bool followsBridge() const { return m_bridge != nullptr; }
    // The bridge's object that connects to the accessibility bus; it signals
    // enabledChanged(bool) once on the bus and on, or off again. Null without the bridge.
    QObject *bridgeConnection() const { return m_bridge; }

Q_SIGNALS:
    // The desktop's setting changed and the bridge was asked to follow it: at once if it
    // was on the bus already, else once it is.
    void changed();

private Q_SLOTS:
    void propertiesChanged(const QDBusMessage &message);

private:
    void readProperty(const QString &name);

    QObject *m_bridge = nullptr;
    // The last value heard of each status property.
    QHash<QString, bool> m_status;
};
