// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

#include <optional>

// One desktop service that can keep the screen from blanking, spoken to only through
// asynchronous calls: holds the inhibition while it is wanted and releases it when it is
// not. At most one request is on its way at a time; a release wanted before the reply
// arrived goes out as soon as the reply brings what to release, and a quick
// start / stop / start ends held exactly once.
class DBusInhibitor : public QObject
{
    Q_OBJECT

public:
    // The reason is what the desktop may show the user for the screen kept awake.
    DBusInhibitor(const QDBusConnection &bus, const QString &reason, QObject *parent = nullptr);

    void setWanted(bool wanted);

    // A request is on its way and its reply has not come yet.
    bool isPending() const { return m_pending; }

Q_SIGNALS:
    // The reply to a request has been handled (and a release sent if no longer wanted).
    void replied();
    // The service answered a request with an error, or never answered it.
    void failed();

protected:
    const QString &reason() const { return m_reason; }
    virtual QDBusMessage inhibitCall() const = 0;
    // The call that ends the inhibition the reply has granted; none if the reply is
    // not one the service should send.
    virtual std::optional<QDBusMessage> releaseCall(const QDBusMessage &reply) const = 0;

private:
    void update();
    void handleReply(const QDBusMessage &reply);

    QDBusConnection m_bus;
    QString m_reason;
    bool m_wanted = false;
    bool m_pending = false;
    bool m_failed = false;
    std::optional<QDBusMessage> m_release;
};
