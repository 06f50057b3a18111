// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QObject>

#include <optional>

// A call to the bus daemon itself (org.freedesktop.DBus), to be given its arguments.
QDBusMessage busDaemonCall(const QString &method);

// One desktop service that can keep the screen from blanking, spoken to only through
// asynchronous calls: holds the inhibition while it is wanted and releases it when it is
// not. At most one request is on its way at a time; a release wanted before the reply
// arrived goes out as soon as the reply brings what to release, and a quick
// start / stop / start ends held exactly once.
//
// What a service grants belongs to the bus connection that granted it, so a release goes
// to that connection's own unique name and never to whoever owns the service's name by
// then. When the name gets a new owner while the clock runs (the service restarted, or
// started after the clock), the new owner is asked again; a request that failed is tried
// again at the next start.
class DBusInhibitor : public QObject
{
    Q_OBJECT

public:
    // The reason is what the desktop may show the user for the screen kept awake.
    DBusInhibitor(const QDBusConnection &bus, const QString &service, const QString &reason,
                  QObject *parent = nullptr);

    void setWanted(bool wanted);

    // A request is on its way and its reply has not come yet.
    bool isPending() const { return m_pending; }

Q_SIGNALS:
    // The reply to a request has been handled (and a release sent if no longer wanted).
    void replied();

protected:
    const QString &reason() const { return m_reason; }
    // The request, addressed to the service's well-known name.
    virtual QDBusMessage inhibitCall() const = 0;
    // The call that ends the inhibition the reply has granted, addressed to `owner` (the
    // connection that sent the reply); none if the reply is not one the service should send.
    virtual std::optional<QDBusMessage> releaseCall(const QString &owner,
                                                    const QDBusMessage &reply) const = 0;

private:
    void update();
    void handleReply(const QDBusMessage &reply);
    void ownerChanged(const QString &owner);
    void releaseHeld();

    QDBusConnection m_bus;
    QString m_reason;
    QDBusServiceWatcher m_watcher;
    // The service name's owner as the bus last told, once it has told.
    std::optional<QString> m_owner;
    bool m_wanted = false;
    bool m_pending = false;
    bool m_failed = false;
    // Counts the name's changes of owner, to tell an answer from an owner since replaced.
    unsigned m_ownerChanges = 0;
    unsigned m_ownerChangesAsked = 0;
    struct Held
    {
        QString owner;
        QDBusMessage release;
    };
    std::optional<Held> m_held;
};
