// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenarioplayer.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

// velanto-scenario FILE.scn [...]: plays each scenario against the real windows on virtual
// time. Each file runs in a child process of its own (the hidden --run-one FILE), so each
// starts from a fresh program.
int main(int argc, char *argv[])
{
    if (argc == 3 && std::strcmp(argv[1], ScenarioPlayer::RunOneOption) == 0) {
        const QString file = QString::fromLocal8Bit(argv[2]);
        int childArgc = 1;
        return ScenarioPlayer::runOne(childArgc, argv, file);
    }

    QCoreApplication application(argc, argv);
    QStringList files = QCoreApplication::arguments().mid(1);
    const bool timing = files.removeAll(QStringLiteral("--timing")) > 0;
    if (files.isEmpty()) {
        std::fputs("usage: velanto-scenario [--timing] FILE.scn [FILE.scn ...]\n", stderr);
        return ScenarioPlayer::InvalidFile;
    }
    ScenarioPlayer player;
    return player.runFiles(files, timing);
}
