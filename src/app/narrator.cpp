// SPDX-License-Identifier: GPL-3.0-or-later
#include "narrator.h"

#include "engine/clockengine.h"
#include "engine/spokentime.h"

#include <utility>

void Narrator::say(SpeechKind kind, const std::string &text)
{
    if (m_listener)
        m_listener->say({text, kind});
}

void Narrator::corrected(const CorrectionMade &correction)
{
    m_flagged.reset();
    m_corrected = correction.after.playerToMove;
}

void Narrator::statusShown(const std::string &text)
{
    const bool again = m_status == text;
    m_status = text;
    // A correction's status is said with the times and the move it set.
    if (const std::optional<Side> toMove = std::exchange(m_corrected, std::nullopt)) {
        say(SpeechKind::Status, Announcements::correctedSentence(times(*toMove)));
        return;
    }
    // The tick writes "Tempo!" on every tick of the second that reads zero: the flag is said
    // when it first shows, and again only if another status came between.
    if (text == ClockEngine::TimeUpStatus && m_flagged) {
        if (!again)
            say(SpeechKind::Flag, Announcements::flagSentence(*m_flagged));
        return;
    }
    say(SpeechKind::Status, text);
}

void Narrator::ticked(bool running, Side side, TimeValue remaining)
{
    // Unheard, the running period is not followed: it starts afresh when a reader comes.
    const bool heard = m_listener && m_listener->listening();
    if (const auto warning = m_warnings.update(running && heard, side, remaining))
        say(SpeechKind::Warning, *warning);
}

std::string Narrator::orientation(Side toMove, bool running) const
{
    return Announcements::orientationSentence(m_faceWords[Side::White], m_faceWords[Side::Black],
                                              toMove, running);
}

std::string Narrator::times(Side toMove) const
{
    return spokenTimes(m_faceWords, m_moveNumber, toMove);
}
