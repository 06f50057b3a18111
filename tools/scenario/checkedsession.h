// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fakeclock.h"
#include "messageboxresponder.h"
#include "sessionchecker.h"

#include <QString>

#include <memory>

class ScenarioRunner;
class ClockProgram;
class VelantoApp;

// One run of the program from a fresh start, on virtual time, played a scenario line at a
// time with every invariant checked after each step. The program, its virtual clock and
// the answers to its message boxes are its own, so sessions follow one another in one
// process and none inherits another's state.
class CheckedSession
{
public:
    CheckedSession();
    ~CheckedSession();

    // The start-up state's checks; a failure, or empty.
    QString begin();
    // Plays the line as the scenario player would, then checks; a failure, or empty.
    QString play(const QString &line);

    ClockProgram &app();
    bool isRunning() const;
    int steps() const { return m_steps; }
    const SessionChecker &checker() const { return *m_checker; }

private:
    FakeClock m_clock;
    MessageBoxResponder m_responder;
    std::unique_ptr<VelantoApp> m_app;
    std::unique_ptr<ScenarioRunner> m_runner;
    std::unique_ptr<SessionChecker> m_checker;
    int m_steps = 0;
};
