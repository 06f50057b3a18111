// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <deque>
#include <random>

class ClockProgram;

// A user who does anything at all to the clock, chosen by a seeded generator from what the
// windows show at each moment: any key, table key or not, the space bar and the menu
// shortcuts; a click on every label, button and menu item of every window shown; valid and
// invalid texts typed into the Options dialog's fields; the dialogs closed by OK (the
// question answered Sì or No), Annulla and the close box; the correction window opened at
// any point of a game and played in (correctionchecks.h), while the windows behind it take
// some steps that must reach nothing; waits from a tenth of a second to ten minutes. Each
// step comes as a scenario line, so a session can be written out and played again. The
// same seed and the same program give the same session.
class RandomSession
{
public:
    RandomSession(ClockProgram &app, std::uint64_t seed);

    // The next step, for the windows as they are now.
    QString next();
    // Whether the last step began something the next one completes (an answer, then the
    // click that raises its message box).
    bool midAction() const { return !m_queued.empty(); }

private:
    QString mainWindowStep();
    QString optionsStep();
    QString shortcutsStep();
    QString aboutStep();
    QString keyStep();
    QString waitStep();
    QString fieldText();
    // Whether the modal window is shown: the correction window, the one window of the
    // program that keeps the user from the others (a message box is answered within the
    // step that raises it). Behind it a step reaches nothing, so none waits for an answer.
    bool modalShown() const;

    int below(int bound);
    bool chance(double probability);

    ClockProgram &m_app;
    std::mt19937_64 m_random;
    // The click that follows an answer queued for the message box it raises.
    std::deque<QString> m_queued;
};
