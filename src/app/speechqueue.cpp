// SPDX-License-Identifier: GPL-3.0-or-later
#include "speechqueue.h"

#include "app/announcements.h"

#include <algorithm>

void SpeechQueue::hold(const SpeechMessage &message, std::int64_t now)
{
    // Counted in characters, as the reader says them, not in bytes.
    const auto characters = static_cast<std::size_t>(
        std::count_if(message.text.begin(), message.text.end(),
                      [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    std::int64_t length = Announcements::speakingMilliseconds(characters);
    if (message.kind == SpeechKind::Flag)
        length = std::max(length, FlagHoldMilliseconds);
    m_holdUntil = now + length;
    m_holdKind = message.kind;
}

std::vector<SpeechMessage> SpeechQueue::presentDue(std::int64_t now)
{
    std::vector<SpeechMessage> present;
    if (!isHolding(now) && !m_waiting.empty()) {
        present.push_back(m_waiting.front());
        m_waiting.pop_front();
        hold(present.back(), now);
    }
    return present;
}

std::vector<SpeechMessage> SpeechQueue::add(SpeechMessage message, std::int64_t now)
{
    if (message.kind == SpeechKind::Flag) {
        // A flag must be heard at once: what the reader is saying is cut, and the news that
        // still waits ("Orologio: in moto" a moment before the flag) is stale once the time
        // is up. Only the times a player asked for are still said, after it.
        std::erase_if(m_waiting,
                      [](const SpeechMessage &m) { return m.kind != SpeechKind::Times; });
        hold(message, now);
        return {std::move(message)};
    }
    m_waiting.push_back(std::move(message));
    return presentDue(now);
}

std::vector<SpeechMessage> SpeechQueue::keyPressed(std::int64_t now)
{
    m_orientationAt.reset();
    dropUnasked();
    // The reader has stopped speaking to echo the key: there is nothing left to wait for,
    // but a fallen flag, which keeps the move made just after it waiting all the same.
    if (isHolding(now) && m_holdKind != SpeechKind::Flag)
        m_holdUntil = now;
    return presentDue(now);
}

std::vector<SpeechMessage> SpeechQueue::advance(std::int64_t now)
{
    return presentDue(now);
}

void SpeechQueue::requestOrientation(std::int64_t now)
{
    m_orientationAt = now + OrientationDelayMilliseconds;
}

bool SpeechQueue::takeOrientation(std::int64_t now)
{
    if (!m_orientationAt || now < *m_orientationAt)
        return false;
    m_orientationAt.reset();
    return true;
}

std::optional<std::int64_t> SpeechQueue::wakeTime() const
{
    std::optional<std::int64_t> wake = m_orientationAt;
    if (!m_waiting.empty() && (!wake || m_holdUntil < *wake))
        wake = m_holdUntil;
    return wake;
}

void SpeechQueue::dropUnasked()
{
    std::erase_if(m_waiting, [](const SpeechMessage &m) {
        return m.kind == SpeechKind::Warning || m.kind == SpeechKind::Orientation;
    });
}
