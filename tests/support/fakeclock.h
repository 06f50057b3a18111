// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/steadyclock.h"

#include <cstdint>

// A steady clock that moves only when told, in milliseconds; it reads whole seconds like
// the real one, so a period of less than a second costs a second only when it crosses one.
class FakeClock final : public SteadyClock
{
public:
    std::int64_t wholeSeconds() const override
    {
        const std::int64_t ms = m_milliseconds;
        // Time that passes between two readings of one operation shows whether the
        // operation reads the clock once or more.
        m_milliseconds += m_advancePerReading;
        return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    }

    // The engine never reads this one, so it does not move the clock on.
    std::int64_t microsecondsIntoSecond() const override
    {
        return (m_milliseconds % 1000 + 1000) % 1000 * 1000;
    }

    std::int64_t milliseconds() const { return m_milliseconds; }
    void setMilliseconds(std::int64_t ms) { m_milliseconds = ms; }
    void advanceMilliseconds(std::int64_t ms) { m_milliseconds += ms; }
    void advanceSeconds(std::int64_t s) { m_milliseconds += s * 1000; }

    // After each reading the clock moves on by this much; zero (the default) keeps it still.
    void setAdvancePerReading(std::int64_t ms) { m_advancePerReading = ms; }

private:
    mutable std::int64_t m_milliseconds = 0;
    std::int64_t m_advancePerReading = 0;
};
