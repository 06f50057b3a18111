// SPDX-License-Identifier: GPL-3.0-or-later
#include "announcer.h"

#include "app/announcements.h"
#include "platform/qt/accessibility.h"

#include <QAccessible>
#include <QLabel>
#include <QtWidgets/private/qwidget_p.h>

#include <algorithm>
#include <utility>

bool Announcer::s_alwaysAnnounce = false;

void Announcer::setAlwaysAnnounce(bool always)
{
    s_alwaysAnnounce = always;
}

bool Announcer::listening()
{
    return s_alwaysAnnounce || QAccessible::isActive();
}

Announcer::Announcer(QWidget *host) : QObject(host), m_host(host)
{
    m_hold.setSingleShot(true);
    connect(&m_hold, &QTimer::timeout, this, &Announcer::presentNext);
    m_orientation.setSingleShot(true);
    m_orientation.setInterval(OrientationDelayMilliseconds);
    connect(&m_orientation, &QTimer::timeout, this, [this] {
        if (m_orientationSentence)
            announce(m_orientationSentence(), Kind::Orientation);
    });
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

void Announcer::announce(const QString &message, Kind kind)
{
    // With no assistive technology listening nobody would hear it, and a notification is a
    // widget built at every move.
    if (!listening())
        return;
    // A flag makes a warning or a description of the state that still waits stale.
    if (kind == Kind::Flag)
        dropUnasked();
    m_waiting.push_back({message, kind});
    if (!m_hold.isActive())
        presentNext();
}

void Announcer::keyPressed()
{
    // Nothing said, waiting or about to be said (always so while nobody listens): a move
    // costs the announcements these three checks and no more.
    if (m_waiting.empty() && !m_hold.isActive() && !m_orientation.isActive())
        return;
    m_orientation.stop();
    dropUnasked();
    // The reader has stopped speaking to echo the key: there is nothing left to wait for,
    // but a fallen flag, which keeps the move made just after it waiting all the same.
    if (m_hold.isActive() && m_holdKind != Kind::Flag) {
        m_hold.stop();
        presentNext();
    }
}

void Announcer::tellOrientation(std::function<QString()> sentence)
{
    if (!listening())
        return;
    // The focus and a reader's start come together when a reader finds the window as it
    // gets the focus: the later replaces the earlier, one sentence for both.
    m_orientationSentence = std::move(sentence);
    m_orientation.start();
    Q_EMIT orientationComing();
}

void Announcer::dropUnasked()
{
    m_waiting.erase(std::remove_if(m_waiting.begin(), m_waiting.end(),
                                   [](const Waiting &w) {
                                       return w.kind == Kind::Warning
                                           || w.kind == Kind::Orientation;
                                   }),
                    m_waiting.end());
}

void Announcer::presentNext()
{
    if (m_waiting.empty())
        return;
    const Waiting next = m_waiting.front();
    m_waiting.pop_front();
    present(next.message);
    int hold = Announcements::speakingMilliseconds(static_cast<std::size_t>(next.message.size()));
    if (next.kind == Kind::Flag)
        hold = std::max(hold, FlagHoldMilliseconds);
    m_holdKind = next.kind;
    m_hold.start(hold);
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
