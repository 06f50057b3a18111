// SPDX-License-Identifier: GPL-3.0-or-later
#include "soundcues.h"

#include <cstdint>

std::optional<SoundCues::Cue> SoundCues::update(bool running, Side face, TimeValue remaining)
{
    if (!running) {
        m_inPeriod = false;
        return std::nullopt;
    }
    // The second the face shows; a time past the flag reads as the flag's own second.
    const std::int64_t seconds = remaining < 0 ? 0 : roundedAbsoluteSeconds(remaining);
    if (!m_inPeriod || face != m_face) {
        m_inPeriod = true;
        m_face = face;
        m_lowTimeArmed = seconds > LowTimeSeconds;
        m_flagArmed = seconds > 0;
        return std::nullopt;
    }
    // A tick held up past both points gives the flag's sound alone.
    if (m_flagArmed && seconds == 0) {
        m_flagArmed = false;
        m_lowTimeArmed = false;
        return Cue::Flag;
    }
    if (m_lowTimeArmed && seconds <= LowTimeSeconds) {
        m_lowTimeArmed = false;
        return Cue::LowTime;
    }
    return std::nullopt;
}
