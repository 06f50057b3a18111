// SPDX-License-Identifier: GPL-3.0-or-later
#include "dbusinhibitor.h"

#include <QDBusPendingCallWatcher>

DBusInhibitor::DBusInhibitor(const QDBusConnection &bus, const QString &reason, QObject *parent)
    : QObject(parent), m_bus(bus), m_reason(reason)
{
}

void DBusInhibitor::setWanted(bool wanted)
{
    m_wanted = wanted;
    update();
}

void DBusInhibitor::update()
{
    // The reply in flight decides what comes next.
    if (m_pending || m_failed)
        return;
    if (m_wanted && !m_release) {
        m_pending = true;
        auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(inhibitCall()), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this](QDBusPendingCallWatcher *call) {
                    call->deleteLater();
                    handleReply(call->reply());
                });
    } else if (!m_wanted && m_release) {
        // No reply is awaited: sent without one, the release is on the bus at once and
        // costs nothing if the service has gone.
        m_bus.send(*m_release);
        m_release.reset();
    }
}

void DBusInhibitor::handleReply(const QDBusMessage &reply)
{
    m_pending = false;
    if (reply.type() == QDBusMessage::ReplyMessage)
        m_release = releaseCall(reply);
    if (!m_release) {
        m_failed = true;
        Q_EMIT failed();
    }
    update();
    Q_EMIT replied();
}
