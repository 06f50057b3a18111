// SPDX-License-Identifier: GPL-3.0-or-later
#include "dbusinhibitor.h"

#include <QDBusPendingCallWatcher>

QDBusMessage busDaemonCall(const QString &method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                          QStringLiteral("/org/freedesktop/DBus"),
                                          QStringLiteral("org.freedesktop.DBus"), method);
}

DBusInhibitor::DBusInhibitor(const QDBusConnection &bus, const QString &service,
                             const QString &reason, QObject *parent)
    : QObject(parent), m_bus(bus), m_reason(reason),
      m_watcher(service, bus, QDBusServiceWatcher::WatchForOwnerChange)
{
    connect(
        &m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
        [this](const QString &, const QString &, const QString &owner) { ownerChanged(owner); });
    // Asked once the watch is in place: the answer then tells no older news than the
    // signals that follow it.
    QDBusMessage ask = busDaemonCall(QStringLiteral("GetNameOwner"));
    ask << service;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(ask), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher *call) {
                call->deleteLater();
                const QDBusMessage reply = call->reply();
                m_owner = reply.type() == QDBusMessage::ReplyMessage
                    ? reply.arguments().value(0).toString()
                    : QString();
            });
}

void DBusInhibitor::setWanted(bool wanted)
{
    // Each start of the clock asks anew, whatever the last request met.
    if (wanted && !m_wanted)
        m_failed = false;
    m_wanted = wanted;
    update();
}

void DBusInhibitor::update()
{
    // The reply in flight decides what comes next.
    if (m_pending || m_failed)
        return;
    if (m_wanted && !m_held) {
        m_pending = true;
        m_ownerChangesAsked = m_ownerChanges;
        auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(inhibitCall()), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this](QDBusPendingCallWatcher *call) {
                    call->deleteLater();
                    handleReply(call->reply());
                });
    } else if (!m_wanted && m_held) {
        releaseHeld();
    }
}

// No reply is awaited: sent without one, the release is on the bus at once and costs
// nothing if the connection that granted it has gone.
void DBusInhibitor::releaseHeld()
{
    m_bus.send(m_held->release);
    m_held.reset();
}

void DBusInhibitor::handleReply(const QDBusMessage &reply)
{
    m_pending = false;
    std::optional<QDBusMessage> release;
    if (reply.type() == QDBusMessage::ReplyMessage)
        release = releaseCall(reply.service(), reply);
    if (release) {
        m_held = Held {reply.service(), *release};
        // Granted by an owner that has lost the name since: what it granted is given back
        // to it, and the name's new owner is asked in its place.
        if (m_owner && *m_owner != reply.service())
            releaseHeld();
    } else if (m_ownerChangesAsked == m_ownerChanges || !m_owner || m_owner->isEmpty()) {
        // Refused or unanswered by the owner there is now: not asked again until the next
        // start, or until another owner takes the name.
        m_failed = true;
    }
    update();
    Q_EMIT replied();
}

void DBusInhibitor::ownerChanged(const QString &owner)
{
    m_owner = owner;
    ++m_ownerChanges;
    if (m_held && m_held->owner != owner)
        releaseHeld();
    if (!owner.isEmpty())
        m_failed = false;
    update();
}
