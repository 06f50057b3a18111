// SPDX-License-Identifier: GPL-3.0-or-later
#include "announcer.h"

#include "platform/qt/accessibility.h"

#include <QAccessible>
#include <QLabel>

#include <utility>

bool Announcer::s_alwaysAnnounce = false;

void Announcer::setAlwaysAnnounce(bool always)
{
    s_alwaysAnnounce = always;
}

Announcer::Announcer(QWidget *host) : QObject(host), m_host(host)
{
    m_flagHold.setSingleShot(true);
    m_flagHold.setInterval(FlagHoldMilliseconds);
    connect(&m_flagHold, &QTimer::timeout, this, &Announcer::releaseWaiting);
}

QLabel *Announcer::lastNotification() const
{
    return m_notifications.empty() ? nullptr : m_notifications.back();
}

void Announcer::announce(const QString &message, Kind kind)
{
    // With no assistive technology listening nobody would hear it, and a notification is a
    // widget built at every move.
    if (!QAccessible::isActive() && !s_alwaysAnnounce)
        return;
    if (kind == Kind::Ordinary && m_flagHold.isActive()) {
        m_waiting.append(message);
        return;
    }
    // A second flag (the other player's) keeps the order of what was said before it.
    if (kind == Kind::Flag)
        releaseWaiting();
    present(message);
    if (kind == Kind::Flag)
        m_flagHold.start();
}

void Announcer::present(const QString &message)
{
    // A notification is spoken when it shows; the one before is hidden, so the tree holds
    // one message at a time.
    if (QLabel *previous = lastNotification())
        previous->hide();
    auto *notification = new QLabel(m_host);
    notification->setObjectName(QStringLiteral("Annuncio"));
    notification->setGeometry(0, 0, 0, 0);
    notification->setAttribute(Qt::WA_TransparentForMouseEvents);
    Accessibility::setRole(notification, QAccessible::Notification);
    notification->setAccessibleName(message);
    notification->show();
    m_notifications.push_back(notification);
    if (m_notifications.size() > Kept) {
        m_notifications.front()->deleteLater();
        m_notifications.pop_front();
    }
}

void Announcer::releaseWaiting()
{
    const QStringList waiting = std::exchange(m_waiting, {});
    for (const QString &message : waiting)
        present(message);
}
