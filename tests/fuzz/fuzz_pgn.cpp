// SPDX-License-Identifier: GPL-3.0-or-later
// Any file at all offered as a PGN file: read and listed without a crash; where it is
// readable, writing times into one of its games (none, or some) leaves every byte outside
// that game as it was, keeps the file readable with the same games and moves, puts each
// clock right where its move's comment begins, and writing the same again changes nothing.

#include "fuzzcheck.h"
#include "record/pgnclock.h"
#include "record/pgnreader.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

void checkWritten(std::string_view file, const PgnFile &read, std::size_t game,
                  const std::vector<PgnClockedMove> &moves, const GameSetup &setup)
{
    const auto result = writePgnClockTimes(file, static_cast<int>(game), moves, setup);
    fuzzCheck(std::holds_alternative<PgnWriteResult>(result), "a readable file is written");
    const std::string &out = std::get<PgnWriteResult>(result).bytes;
    const PgnSpan chosen = read.games[game].whole;
    fuzzCheck(out.size() >= chosen.begin + (file.size() - chosen.end), "nothing outside is lost");
    fuzzCheck(std::string_view(out).substr(0, chosen.begin) == file.substr(0, chosen.begin),
              "the bytes before the game stay", file);
    fuzzCheck(std::string_view(out).substr(out.size() - (file.size() - chosen.end))
                  == file.substr(chosen.end),
              "the bytes after the game stay", file);

    const auto again = readPgn(out);
    fuzzCheck(std::holds_alternative<PgnFile>(again), "the written file is readable", out);
    const PgnFile &reread = std::get<PgnFile>(again);
    fuzzCheck(reread.games.size() == read.games.size(), "the written file has the same games", out);
    for (std::size_t i = 0; i < read.games.size(); ++i) {
        fuzzCheck(reread.games[i].moves.size() == read.games[i].moves.size(),
                  "each game keeps its moves", out);
    }
    const auto &timedMoves = reread.games[game].moves;
    for (std::size_t i = 0; i < moves.size() && i < timedMoves.size(); ++i) {
        const std::string clock = " {[%clk " + pgnClockText(moves[i].leftSeconds) + "] [%emt "
            + pgnClockText(moves[i].usedSeconds) + "]}";
        fuzzCheck(std::string_view(out).substr(timedMoves[i].annotatedEnd, clock.size()) == clock,
                  "each move's clock follows it", out);
    }

    const auto twice = writePgnClockTimes(out, static_cast<int>(game), moves, setup);
    fuzzCheck(std::holds_alternative<PgnWriteResult>(twice)
                  && std::get<PgnWriteResult>(twice).bytes == out,
              "writing the same times again changes nothing", out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view file(reinterpret_cast<const char *>(data), size);
    const auto read = readPgn(file);
    const auto listed = listPgnGames(file);
    fuzzCheck(read.index() == listed.index(), "the list and the reading agree");
    if (const auto *error = std::get_if<PgnReadError>(&read)) {
        fuzzCheck(error->line >= 1 && !error->why.empty(), "a refusal names a line and why");
        return 0;
    }
    const PgnFile &pgn = std::get<PgnFile>(read);
    fuzzCheck(!pgn.games.empty(), "a readable file holds a game");
    fuzzCheck(std::get<std::vector<PgnGameInfo>>(listed).size() == pgn.games.size(),
              "every game is listed");

    GameSetup setup;
    setup.rapidSeconds = static_cast<std::int64_t>(size);
    setup.rapidIncrement = static_cast<std::int64_t>(size % 5);
    // No times into each of the first games, then times into one of them chosen by the file.
    for (std::size_t game = 0; game < pgn.games.size() && game < 3; ++game)
        checkWritten(file, pgn, game, {}, setup);
    std::vector<PgnClockedMove> moves;
    for (std::size_t i = 0; i < size % 11; ++i)
        moves.push_back({static_cast<std::int64_t>(data[i]) * 97 - 3000,
                         static_cast<std::int64_t>(data[size - 1 - i]) * 13});
    checkWritten(file, pgn, size % pgn.games.size(), moves, setup);
    return 0;
}
