// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "choiceresponder.h"
#include "scenariostep.h"

#include <QString>

#include <functional>
#include <optional>

class FakeClock;
class MessageBoxResponder;
class QAction;
class QObject;
class QWidget;
class ClockProgram;

// Plays the steps of one scenario against the running program, as a user at its windows:
// real mouse and key events into the real widgets, the windows loaded and unloaded by
// their own lifecycle, and time passing only when the scenario waits. It acts and reads
// through the widgets, the windows' lifecycle and the message boxes, never through the
// clock's own state.
class ScenarioRunner
{
public:
    struct Failure
    {
        int line = 0;
        QString message;
    };

    ScenarioRunner(ClockProgram &app, FakeClock &clock, MessageBoxResponder &responder);

    // Runs the steps in order and stops at the first that fails; `beforeStep` hears of
    // each step as it starts, so a crash can be put down to its line.
    std::optional<Failure> run(const Scenario &scenario,
                               const std::function<void(int line)> &beforeStep = {});

    // Plays one step as run() does, events and message boxes included, for a driver that
    // chooses each step from what the windows show; the failure, or empty.
    QString play(const ScenarioStep &step);

    qint64 ticks() const { return m_ticks; }
    qint64 waitNanoseconds() const { return m_waitNanoseconds; }

private:
    QString runStep(const ScenarioStep &step);
    QString wait(std::int64_t milliseconds);
    QString key(int code);
    QString keys(const QString &sequence);
    QString click(const ScenarioTarget &target);
    QString type(const ScenarioTarget &target, const QString &text);
    QString close(const ScenarioTarget &target);
    QString expect(const ScenarioTarget &target, const QString &value);

    // The value a target shows, as text; an empty optional with `error` set when it has
    // none.
    std::optional<QString> read(const ScenarioTarget &target, QString *error);
    std::optional<QString> readControl(QObject *control, const ScenarioTarget &target,
                                       QString *error);
    // Registro.Righe and Registro.Riga(r).Text: the record's table as the window shows it.
    std::optional<QString> readRecord(const ScenarioTarget &target, QString *error);

    // The window's widget, loaded hidden first when it is not loaded.
    QWidget *loadedWindow(const QString &name);
    // The control, its window loaded first; null with `error` set when there is none.
    QObject *findControl(const ScenarioTarget &target, QWidget **window, QString *error);
    QString checkShown(const QString &name, QWidget *window, const QString &action) const;
    QString chooseMenuItem(QWidget *window, QAction *action, const QString &name);
    QWidget *mainWindow() const;
    // The modal window shown, if any: while it is, no step reaches another window.
    static QWidget *modalWindow();
    static bool blockedByModal(const QWidget *window);
    // A window that is never loaded hidden (the correction and record windows): the error
    // of a step that would load it, or empty.
    QString neverLoadedHidden(const QString &name, const QString &action) const;
    void activate(QWidget *window);
    void processEvents();

    ClockProgram &m_app;
    FakeClock &m_clock;
    MessageBoxResponder &m_responder;
    ChoiceResponder m_choices;
    std::int64_t m_time = 0;
    qint64 m_ticks = 0;
    qint64 m_waitNanoseconds = 0;
    int m_endedAtLine = 0;
};
