// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/clockevents.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The clock's times written into a PGN file that a chess program saved: each main-line move
// of the chosen game gets the mover's time left and the time the move used, as the major
// sites write them, and the game gets a TimeControl tag. Every other byte of the file is
// kept, so the tags, the other games, comments, variations, NAGs, the result and the
// file's encoding (UTF-8 or Latin-1) stay as they were.

// One move of the record, in whole seconds: the mover's time after the move (below zero
// past the flag) and the time the move used.
struct PgnClockedMove
{
    std::int64_t leftSeconds;
    std::int64_t usedSeconds;
};

// One game of a file, for the list a game is picked from. The texts are the tag values
// unescaped and in UTF-8 (a file that is not UTF-8 is read as Latin-1), empty where the
// game has no such tag; halfMoves counts the main line's half-moves.
struct PgnGameInfo
{
    std::string white, black, date;
    int halfMoves;
};

// Why a file was refused, for a message box: the line (from 1) where reading stopped, or 0
// where the refusal concerns no line, and why, an Italian phrase in lower case that follows
// the line's number ("il file finisce dentro un commento aperto alla riga 6").
struct PgnReadError
{
    int line;
    std::string why;
};

// The games of a file, in the order they stand in it, or why the file is not PGN.
std::variant<std::vector<PgnGameInfo>, PgnReadError> listPgnGames(std::string_view bytes);

// The file with the clock's times in game gameIndex (from 0, as listed), and the two lengths
// the times were matched over: the game's main-line half-moves and the record's moves. The
// times go to as many half-moves as both have, the first record move to the game's first
// half-move, whichever side makes it.
struct PgnWriteResult
{
    std::string bytes;
    int gameHalfMoves;
    int recordHalfMoves;
};

std::variant<PgnWriteResult, PgnReadError>
writePgnClockTimes(std::string_view bytes, int gameIndex, const std::vector<PgnClockedMove> &moves,
                   const GameSetup &setup);

// The value of the TimeControl tag for a game's setting: "300+2", "300", "*300",
// "40/5400+30:1800+30".
std::string timeControlTag(const GameSetup &setup);

// A clock time as the clock commands write it, "H:MM:SS"; below zero "0:00:00".
std::string pgnClockText(std::int64_t seconds);
