// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "record/pgnclock.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Where the parts of a PGN file lie that the clock's times are written around, as byte
// offsets into the file: the games, their tags, their main-line moves and main-line
// comments. Everything else (variations, NAGs, the result, text between the games) is only
// stepped over, so whoever edits the file knows which bytes it owns and keeps the rest.

struct PgnSpan
{
    std::size_t begin = 0;
    std::size_t end = 0; // one past the last byte
};

struct PgnTag
{
    std::string name;
    std::string value; // unescaped, in the file's own encoding
    PgnSpan whole; // from "[" to "]"
    PgnSpan quoted; // the value's bytes between the quotes, escapes included
};

struct PgnMove
{
    PgnSpan san;
    // Past the NAGs and the suffix annotations ("!", "?!") that follow the SAN before
    // anything else: where the move's own comment begins.
    std::size_t annotatedEnd = 0;
};

struct PgnGame
{
    // From the first tag (or the first movetext token of a game without tags) to the end
    // of its result, or of its last token where the result is missing.
    PgnSpan whole;
    std::vector<PgnTag> tags;
    std::vector<PgnMove> moves; // the main line
    std::vector<PgnSpan> comments; // the brace comments outside every variation, braces included
};

struct PgnFile
{
    std::vector<PgnGame> games;
    bool utf8 = true; // the whole file is valid UTF-8
};

// Reads the structure of a file: at least one game, no comment, variation or tag left open
// and no text that is not PGN.
std::variant<PgnFile, PgnReadError> readPgn(std::string_view bytes);
