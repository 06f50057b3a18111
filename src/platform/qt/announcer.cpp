// SPDX-License-Identifier: GPL-3.0-or-later
#include "announcer.h"

#include "platform/qt/accessibility.h"

#include <QLabel>

#include <utility>

Announcer::Announcer(QWidget *host) : QObject(host)
{
    for (QLabel *&notification : m_notifications) {
        notification = new QLabel(host);
        notification->setObjectName(QStringLiteral("Annuncio"));
        notification->setGeometry(0, 0, 0, 0);
        notification->setAttribute(Qt::WA_TransparentForMouseEvents);
        notification->setFocusPolicy(Qt::NoFocus);
        notification->hide();
        Accessibility::setRole(notification, QAccessible::Notification);
    }
    m_flagHold.setSingleShot(true);
    m_flagHold.setInterval(FlagHoldMilliseconds);
    connect(&m_flagHold, &QTimer::timeout, this, &Announcer::releaseWaiting);
}

void Announcer::announce(const QString &message, Kind kind)
{
    if (m_flagHold.isActive() && kind == Kind::Ordinary) {
        m_waiting.append(message);
        return;
    }
    present(message);
    if (kind == Kind::Flag)
        m_flagHold.start();
}

void Announcer::present(const QString &message)
{
    // A notification is spoken when it shows. The others are hidden, so the tree holds one
    // message at a time, and each keeps its text for a reader still asking for it.
    for (QLabel *other : m_notifications)
        other->hide();
    QLabel *notification = m_notifications[m_next];
    m_next = (m_next + 1) % m_notifications.size();
    notification->setAccessibleName(message);
    notification->show();
}

void Announcer::releaseWaiting()
{
    const QStringList waiting = std::exchange(m_waiting, {});
    for (const QString &message : waiting)
        present(message);
}
