// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// What a scenario step names: a window, a control of it, a property, or one of the
// player's own targets (Forms, MsgBox, App, Registro.Righe).
struct ScenarioTarget
{
    enum class Kind {
        Forms, // the list of loaded windows
        MessageBox, // MsgBox.Title, MsgBox.Prompt
        AppRunning, // App.Running
        Window, // WINDOW.Caption / Loaded / Visible, or a window to close
        Control, // WINDOW.CONTROL(INDEX)[.PROPERTY]
        RecordRows, // Registro.Righe
    };

    Kind kind = Kind::Window;
    QString window; // "Orologio"
    QString control; // "Etichetta(7)", as the control's objectName
    QString property; // "Caption"
    QString written; // the target as the file writes it, for messages
};

// One line of a scenario that does something, already checked for syntax.
struct ScenarioStep
{
    enum class Verb { Wait, Key, Keys, Click, Type, Close, Answer, Expect, Choose, Pick };
    enum class Answer { Yes, No, OK };

    Verb verb = Verb::Wait;
    int line = 0;
    std::int64_t milliseconds = 0; // wait
    int code = 0; // key: the Windows-1252 code; pick: the entry, from 1
    // keys: the sequence; type: the text; expect: the value as text; choose: the file,
    // empty for Cancel
    QString text;
    ScenarioTarget target;
    Answer answer = Answer::Yes;
};

struct Scenario
{
    QString file;
    std::vector<ScenarioStep> steps;
};
