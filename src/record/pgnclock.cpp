// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/pgnclock.h"

#include "record/pgnreader.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <optional>

namespace {

// A tag value in UTF-8: as it stands in a UTF-8 file, byte by byte from Latin-1 otherwise.
std::string utf8Text(const std::string &value, bool fileIsUtf8)
{
    if (fileIsUtf8)
        return value;
    std::string text;
    for (char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

std::string tagValue(const PgnGame &game, std::string_view name, bool fileIsUtf8)
{
    for (const PgnTag &tag : game.tags) {
        if (tag.name == name)
            return utf8Text(tag.value, fileIsUtf8);
    }
    return {};
}

int halfMovesOf(const PgnGame &game)
{
    return static_cast<int>(std::min<std::size_t>(game.moves.size(), INT_MAX));
}

// One change to the file: the bytes [begin, end) give way to text.
struct Edit
{
    std::size_t begin;
    std::size_t end;
    std::string text;
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isBlankText(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    });
}

// The next clock command "[%clk ...]" or "[%emt ...]" of a comment's text, from its "[" to
// past its "]".
std::optional<PgnSpan> nextClockCommand(std::string_view text, std::size_t from)
{
    while (true) {
        const std::size_t begin = text.find("[%", from);
        if (begin == std::string_view::npos)
            return std::nullopt;
        const std::string_view name = text.substr(begin + 2, 3);
        const char after = begin + 5 < text.size() ? text[begin + 5] : '\0';
        if ((name == "clk" || name == "emt") && (isBlankText({&after, 1}) || after == ']')) {
            const std::size_t close = text.find(']', begin);
            if (close == std::string_view::npos)
                return std::nullopt;
            return PgnSpan {begin, close + 1};
        }
        from = begin + 2;
    }
}

// A comment's text without its clock commands, each taken away with the blanks after it
// (before it, where it ends the text).
std::string withoutClockCommands(std::string_view text)
{
    std::string kept;
    std::size_t pos = 0;
    while (auto command = nextClockCommand(text, pos)) {
        kept.append(text.substr(pos, command->begin - pos));
        std::size_t next = command->end;
        while (next < text.size() && isBlankText(text.substr(next, 1)))
            ++next;
        if (next < text.size()) {
            pos = next;
            continue;
        }
        while (!kept.empty() && isBlankText(std::string_view(kept).substr(kept.size() - 1)))
            kept.pop_back();
        pos = command->end;
        break;
    }
    kept.append(text.substr(pos));
    return kept;
}

// What becomes of one main-line comment when the game's earlier clock times go: nothing
// where it holds none; its other text where it holds some; otherwise the whole comment,
// with the blanks that set it apart (its whole line, where it stood alone on one).
std::optional<Edit> clockCommentEdit(std::string_view bytes, PgnSpan comment, std::size_t gameEnd)
{
    const std::string_view inner = bytes.substr(comment.begin + 1, comment.end - comment.begin - 2);
    // Taking one command away may close up another ("[%cl[%clk 1]k 2]"), until none is left.
    std::string kept = withoutClockCommands(inner);
    for (std::string next; (next = withoutClockCommands(kept)) != kept;)
        kept = std::move(next);
    if (kept == inner)
        return std::nullopt;
    if (!isBlankText(kept))
        return Edit {comment.begin, comment.end, "{" + kept + "}"};
    std::size_t before = comment.begin;
    while (before > 0 && isBlank(bytes[before - 1]))
        --before;
    const bool startsLine = before == 0 || bytes[before - 1] == '\n' || bytes[before - 1] == '\r';
    if (!startsLine)
        return Edit {before, comment.end, {}};
    // The blanks after a game without a result lie between the games, and stay.
    const std::string_view game = bytes.substr(0, gameEnd);
    std::size_t after = comment.end;
    while (after < game.size() && isBlank(game[after]))
        ++after;
    if (after < game.size() && game[after] != '\n' && game[after] != '\r')
        return Edit {comment.begin, after, {}};
    if (after < game.size() && game[after] == '\r')
        ++after;
    if (after < game.size() && game[after] == '\n')
        ++after;
    return Edit {before, after, {}};
}

// The line ending the tags already use, for a tag that joins them.
std::string lineEndingAfter(std::string_view bytes, std::size_t offset)
{
    const std::size_t newline = bytes.find('\n', offset);
    if (newline != std::string_view::npos)
        return newline > 0 && bytes[newline - 1] == '\r' ? "\r\n" : "\n";
    const std::size_t first = bytes.find('\n');
    if (first != std::string_view::npos)
        return first > 0 && bytes[first - 1] == '\r' ? "\r\n" : "\n";
    return "\n";
}

std::vector<Edit> timeControlEdits(std::string_view bytes, const PgnGame &game,
                                   const std::string &value)
{
    std::vector<Edit> edits;
    for (const PgnTag &tag : game.tags) {
        if (tag.name == "TimeControl")
            edits.push_back({tag.quoted.begin, tag.quoted.end, value});
    }
    if (!edits.empty())
        return edits;
    const std::string tag = "[TimeControl \"" + value + "\"]";
    if (game.tags.empty()) {
        const std::string eol = lineEndingAfter(bytes, game.whole.begin);
        edits.push_back({game.whole.begin, game.whole.begin, tag + eol + eol});
    } else {
        const std::size_t end = game.tags.back().whole.end;
        edits.push_back({end, end, lineEndingAfter(bytes, end) + tag});
    }
    return edits;
}

// Whether a character would run into its neighbour's token with nothing between them.
bool joinsTokens(char c)
{
    return c != '\0' && !isBlankText(std::string_view(&c, 1))
        && std::string_view("{}()[];").find(c) == std::string_view::npos;
}

// Applies the edits in the order of the file. Deletions that touch are merged first, since
// the blanks between two removed comments may belong to both; where a deletion would leave
// two tokens touching, one blank stays between them.
std::string applyEdits(std::string_view bytes, std::vector<Edit> edits)
{
    std::stable_sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) {
        if (a.begin != b.begin)
            return a.begin < b.begin;
        return (a.begin == a.end) > (b.begin == b.end);
    });
    std::vector<Edit> merged;
    for (Edit &edit : edits) {
        if (!merged.empty() && edit.begin < merged.back().end && edit.text.empty()
            && merged.back().text.empty() && merged.back().begin != merged.back().end) {
            merged.back().end = std::max(merged.back().end, edit.end);
            continue;
        }
        merged.push_back(std::move(edit));
    }
    std::string out;
    out.reserve(bytes.size() + merged.size() * 40);
    std::size_t pos = 0;
    for (const Edit &edit : merged) {
        out.append(bytes.substr(pos, edit.begin - pos));
        if (edit.text.empty() && edit.begin != edit.end) {
            const char before = out.empty() ? '\0' : out.back();
            const char after = edit.end < bytes.size() ? bytes[edit.end] : '\0';
            if (joinsTokens(before) && joinsTokens(after))
                out += ' ';
        }
        out += edit.text;
        pos = edit.end;
    }
    out.append(bytes.substr(pos));
    return out;
}

std::string seconds(std::int64_t value)
{
    return std::to_string(value);
}

// A stage's time and, where there is one, its increment.
std::string stageText(std::int64_t time, std::int64_t increment)
{
    return increment != 0 ? seconds(time) + "+" + seconds(increment) : seconds(time);
}

} // namespace

std::string pgnClockText(std::int64_t value)
{
    if (value < 0)
        value = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02d:%02d", static_cast<long long>(value / 3600),
                  static_cast<int>(value / 60 % 60), static_cast<int>(value % 60));
    return text;
}

std::string timeControlTag(const GameSetup &setup)
{
    switch (setup.mode) {
    case TimeControl::RapidBlitz:
        return stageText(setup.rapidSeconds, setup.rapidIncrement);
    case TimeControl::Hourglass:
        return "*" + seconds(setup.hourglassSeconds);
    case TimeControl::LongControl: {
        const auto &time = setup.stageSeconds;
        const auto &increment = setup.stageIncrements;
        const std::string first
            = std::to_string(setup.firstStageEnd) + "/" + stageText(time[0], increment[0]);
        // With no moves in the second stage its time and the third's both come at the end
        // of the first, and the second's increment is never given.
        if (setup.secondStageEnd == setup.firstStageEnd)
            return first + ":" + stageText(time[1] + time[2], increment[2]);
        const std::int64_t secondMoves = std::int64_t {setup.secondStageEnd} - setup.firstStageEnd;
        return first + ":" + std::to_string(secondMoves) + "/" + stageText(time[1], increment[1])
            + ":" + stageText(time[2], increment[2]);
    }
    }
    return "?";
}

std::variant<std::vector<PgnGameInfo>, PgnReadError> listPgnGames(std::string_view bytes)
{
    auto read = readPgn(bytes);
    if (auto *error = std::get_if<PgnReadError>(&read))
        return *error;
    const PgnFile &file = std::get<PgnFile>(read);
    std::vector<PgnGameInfo> games;
    games.reserve(file.games.size());
    for (const PgnGame &game : file.games) {
        games.push_back({tagValue(game, "White", file.utf8), tagValue(game, "Black", file.utf8),
                         tagValue(game, "Date", file.utf8), halfMovesOf(game)});
    }
    return games;
}

std::variant<PgnWriteResult, PgnReadError>
writePgnClockTimes(std::string_view bytes, int gameIndex, const std::vector<PgnClockedMove> &moves,
                   const GameSetup &setup)
{
    auto read = readPgn(bytes);
    if (auto *error = std::get_if<PgnReadError>(&read))
        return *error;
    const PgnFile &file = std::get<PgnFile>(read);
    if (gameIndex < 0 || static_cast<std::size_t>(gameIndex) >= file.games.size())
        return PgnReadError {0, "la partita scelta non è nel file"};
    const PgnGame &game = file.games[static_cast<std::size_t>(gameIndex)];

    std::vector<Edit> edits = timeControlEdits(bytes, game, timeControlTag(setup));
    // The game's earlier clock times go, also on the moves the record does not reach: they
    // were measured on another clock, or on another game.
    for (const PgnSpan &comment : game.comments) {
        if (auto edit = clockCommentEdit(bytes, comment, game.whole.end))
            edits.push_back(std::move(*edit));
    }
    const std::size_t timed = std::min(moves.size(), game.moves.size());
    for (std::size_t i = 0; i < timed; ++i) {
        const std::size_t at = game.moves[i].annotatedEnd;
        edits.push_back({at, at,
                         " {[%clk " + pgnClockText(moves[i].leftSeconds) + "] [%emt "
                             + pgnClockText(moves[i].usedSeconds) + "]}"});
    }
    return PgnWriteResult {applyEdits(bytes, std::move(edits)), halfMovesOf(game),
                           static_cast<int>(std::min<std::size_t>(moves.size(), INT_MAX))};
}
