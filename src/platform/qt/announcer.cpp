// SPDX-License-Identifier: GPL-3.0-or-later
#include "announcer.h"

#include "platform/qt/accessibility.h"

#include <QAccessible>
#include <QLabel>
#include <QtWidgets/private/qwidget_p.h>

#include <algorithm>
#include <utility>

bool Announcer::listening() const
{
    return m_announcing == Announcing::Always || QAccessible::isActive();
}

Announcer::Announcer(QWidget *host, Announcing announcing)
    : QObject(host), m_host(host), m_announcing(announcing)
{
    m_elapsed.start();
    m_wake.setSingleShot(true);
    m_wake.setTimerType(Qt::PreciseTimer);
    connect(&m_wake, &QTimer::timeout, this, &Announcer::wake);
}

namespace {

// Shown in a window the mouse pointer was last over, a child widget makes the toolkit ask
// the X server where the pointer is now, to send enter and leave events: a round trip that
// waits for the server to finish drawing the faces just flushed, at every message. A
// notification is zero-sized and lets the mouse through, so no enter or leave can be due
// to it; shown as the toolkit shows the children of a widget being shown, it skips the
// question.
void showWithoutPointerQuery(QWidget *notification)
{
    QWidgetData &host = QWidgetPrivate::get(notification->parentWidget())->data;
    const bool wasInShow = host.in_show;
    host.in_show = true;
    notification->show();
    host.in_show = wasInShow;
}

} // namespace

QLabel *Announcer::lastNotification() const
{
    return m_notifications.empty() ? nullptr : m_notifications.back();
}

void Announcer::announce(const QString &message, SpeechKind kind)
{
    // With no assistive technology listening nobody would hear it, and a notification is a
    // widget built at every move.
    if (!listening())
        return;
    present(m_queue.add({message.toStdString(), kind}, now()));
    rearm();
}

void Announcer::keyPressed()
{
    // Nothing said, waiting or about to be said (always so while nobody listens): a move
    // costs the announcements this check and no more.
    if (!m_wake.isActive() && !isHolding())
        return;
    present(m_queue.keyPressed(now()));
    rearm();
}

void Announcer::tellOrientation(std::function<QString()> sentence)
{
    if (!listening())
        return;
    m_orientationSentence = std::move(sentence);
    m_queue.requestOrientation(now());
    rearm();
    Q_EMIT orientationComing();
}

void Announcer::wake()
{
    if (m_queue.takeOrientation(now()) && m_orientationSentence)
        announce(m_orientationSentence(), SpeechKind::Orientation);
    present(m_queue.advance(now()));
    rearm();
}

void Announcer::rearm()
{
    const std::optional<std::int64_t> wake = m_queue.wakeTime();
    if (!wake) {
        m_wake.stop();
        return;
    }
    m_wake.start(static_cast<int>(std::max<std::int64_t>(0, *wake - now())));
}

void Announcer::present(const std::vector<SpeechMessage> &messages)
{
    for (const SpeechMessage &message : messages)
        present(QString::fromStdString(message.text));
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
    showWithoutPointerQuery(notification);
    m_notifications.push_back(notification);
    if (m_notifications.size() > Kept) {
        m_notifications.front()->deleteLater();
        m_notifications.pop_front();
    }
}
