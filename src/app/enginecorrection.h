// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/clockcorrection.h"
#include "engine/clockengine.h"

// The clock engine as the correction window sees it.
class EngineCorrection final : public CorrectableClock
{
public:
    // Only a reference is kept, so the engine must outlive this object. Nothing is cached: each
    // query reads the engine's state at the moment of the call.
    explicit EngineCorrection(ClockEngine &engine) : m_engine(engine) { }

    bool isClockRunning() const override { return m_engine.isRunning(); }
    ClockCorrection presentState() const override { return m_engine.presentState(); }
    void applyCorrection(const ClockCorrection &correction) override
    {
        m_engine.correct(correction);
    }

private:
    ClockEngine &m_engine;
};
