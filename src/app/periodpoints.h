// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/side.h"
#include "platform/timevalue.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// The points of the running face's time that a running period crosses, each once: a
// period (from a start or the end of a move to the next stop or end of move) that begins at
// or below a point gives nothing for it. The spoken warnings and the sounds both follow it.
template<std::size_t N>
class PeriodPoints
{
public:
    // Seconds left, highest first.
    explicit constexpr PeriodPoints(std::array<std::int64_t, N> points) : m_points(points) { }

    // Called at every tick with the running face and its live remaining time, or with
    // running false while the clock stands; returns the point crossed now, if any. A tick
    // held up past more than one point gives the nearest to the flag only.
    std::optional<std::size_t> update(bool running, Side face, TimeValue remaining)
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
            for (std::size_t i = 0; i < N; ++i)
                m_armed[i] = seconds > m_points[i];
            return std::nullopt;
        }
        std::optional<std::size_t> crossed;
        for (std::size_t i = 0; i < N; ++i) {
            if (m_armed[i] && seconds <= m_points[i]) {
                m_armed[i] = false;
                crossed = i;
            }
        }
        return crossed;
    }

    // Point i, in seconds left.
    constexpr std::int64_t point(std::size_t i) const { return m_points[i]; }

private:
    std::array<std::int64_t, N> m_points;
    std::array<bool, N> m_armed {};
    bool m_inPeriod = false;
    Side m_face = Side::White;
};
