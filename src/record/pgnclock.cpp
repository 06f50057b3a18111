// SPDX-License-Identifier: GPL-3.0-or-later
// FIXME: a stand-in until the PGN reader and writer land: one game of no moves, and the file
// given back as it was.
#include "pgnclock.h"

std::variant<std::vector<PgnGameInfo>, PgnReadError> listPgnGames(std::string_view bytes)
{
    if (bytes.empty())
        return PgnReadError {1, "il file è vuoto"};
    return std::vector<PgnGameInfo> {{"", "", "", 0}};
}

std::variant<PgnWriteResult, PgnReadError>
writePgnClockTimes(std::string_view bytes, int, const std::vector<PgnClockedMove> &moves,
                   const GameSetup &)
{
    return PgnWriteResult {std::string(bytes), 0, static_cast<int>(moves.size())};
}

std::string timeControlTag(const GameSetup &)
{
    return {};
}

std::string pgnClockText(std::int64_t)
{
    return {};
}
