// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The player as the command line sees it: each file checked, then run in a child process
// of its own from a fresh start, one line of verdict per file and a count at the end.
class ScenarioPlayer
{
public:
    enum ExitCode { AllPassed = 0, SomeFailed = 1, InvalidFile = 2 };

    // `timing` adds, on standard error, how long each file's steps and waits took.
    int runFiles(const QStringList &files, bool timing);

    // The child's side: starts the program and plays one file, reporting on stdout.
    static int runOne(int &argc, char **argv, const QString &file);

    static constexpr const char *RunOneOption = "--run-one";

    // Drops the warnings that driving the windows by events on the offscreen platform gives
    // at every step (keys and clicks no widget takes, raises the platform cannot do).
    static void quietenHarmlessWarnings();
};
