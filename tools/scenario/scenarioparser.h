// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scenariostep.h"

#include <QString>

#include <optional>

// Reads a scenario file and checks every line before anything runs: a file with one line
// that is not a valid step runs no step at all.
class ScenarioParser
{
public:
    struct Error
    {
        int line = 0; // 0: the file as a whole (it cannot be read)
        QString message;
    };

    // The steps of the file, or the first thing wrong with it.
    static std::optional<Scenario> parseFile(const QString &path, Error *error);
    static std::optional<Scenario> parseText(const QString &file, const QByteArray &contents,
                                             Error *error);

    // The windows a scenario may name.
    static const QStringList &windowNames();
};
