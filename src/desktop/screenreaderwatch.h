// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/readerstarts.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <optional>

class AccessibilityStatus;
class QDBusMessage;

// Notices a screen reader starting, or starting again, while the clock runs: on the
// accessibility bus, the clients that come and go, and the events a screen reader sends
// of where it follows the focus (org.a11y.atspi.Event.ScreenReader), which no other kind
// of client sends. It listens only while the toolkit's bridge is on the bus and on, that
// is while an assistive technology listens; otherwise it costs nothing.
class ScreenReaderWatch : public QObject
{
    Q_OBJECT

public:
    explicit ScreenReaderWatch(AccessibilityStatus &status, QObject *parent = nullptr);

public Q_SLOTS:
    // The clock told where the game stands.
    void told() { m_starts.told(); }

Q_SIGNALS:
    // A screen reader has just started and is ready to hear.
    void readerStarted();

private Q_SLOTS:
    void follow();
    void nameOwnerChanged(const QString &name, const QString &oldOwner, const QString &newOwner);
    void focusFollowed(const QDBusMessage &message);

private:
    void listen(QDBusConnection &bus, bool on);

    // The bridge's connection while the watch listens on it, and its name on the bus.
    std::optional<QDBusConnection> m_bus;
    QString m_ownName;
    ReaderStarts m_starts;
};
