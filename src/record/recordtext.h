// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/localeconventions.h"
#include "record/moverecord.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The record as text: the cells of the table, the CSV that a spreadsheet opens, and the
// words a screen reader says for it. Times are written as the faces write them, with a
// minus sign in front of a face past its flag.
namespace RecordText {

constexpr std::size_t ColumnCount = 6;
using Cells = std::array<std::string, ColumnCount>;

// "Mossa", "Giocatore", "Tempo usato", "Tempo rimasto", "Bianco", "Nero".
const Cells &columnNames();

std::string timeCell(std::int64_t seconds, const LocaleConventions &locale);
// A row's cell in column 0 to 5; empty past the last column.
std::string cell(const RecordRow &row, std::size_t column, const LocaleConventions &locale);
Cells cells(const RecordRow &row, const LocaleConventions &locale);

// One CSV line, without its line end: the cells between semicolons, each in double quotes
// only when it holds a semicolon, a quote or a line break.
std::string csvLine(const Cells &cells);
// The whole file: the header line, then one line a row, each ended by a line feed.
std::string csvText(const MoveRecord &record, const LocaleConventions &locale);

// What a screen reader hears when the window opens: "Tempi delle mosse, 12 mosse
// registrate".
std::string openingSentence(std::string_view title, std::size_t moves);
// The chart's text alternative: each player's longest moves in words, "Mosse più lunghe.
// Bianco: mossa 12, 1 minuto e 30 secondi; mossa 8, 45 secondi. Nero: nessuna mossa."
std::string longestMovesSentence(const MoveRecord &record);

} // namespace RecordText
