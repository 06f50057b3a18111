// SPDX-License-Identifier: GPL-3.0-or-later
#include "recordtext.h"

#include "engine/spokentime.h"
#include "platform/timevalue.h"

namespace RecordText {

// Turns the record into text for the table, the CSV file and the screen reader. The table and the
// CSV both take their words from cell, so they agree; csvText puts the line of columnNames first
// and then passes each row through cells and csvLine. The order of the names must match the cases
// in cell, since a column number is all that links them.
const Cells &columnNames()
{
    static const Cells names {"Mossa",         "Giocatore", "Tempo usato",
                              "Tempo rimasto", "Bianco",    "Nero"};
    return names;
}

std::string timeCell(std::int64_t seconds, const LocaleConventions &locale)
{
    const std::string text = timeText(fromSeconds(static_cast<double>(seconds)), locale);
    // The sign goes in front of whatever timeText returns; zero counts as not negative and gets
    // none.
    return seconds < 0 ? "-" + text : text;
}

std::string cell(const RecordRow &row, std::size_t column, const LocaleConventions &locale)
{
    switch (column) {
    case 0:
        return std::to_string(row.moveNumber);
    case 1:
        return row.isMove() ? std::string(sideName(row.mover())) : "Correzione";
    case 2:
        // A correction leaves columns 2 and 3 empty but still shows both faces, so its CSV line
        // has three semicolons in a row after "Correzione".
        return row.isMove() ? timeCell(row.usedSeconds, locale) : std::string();
    case 3:
        return row.isMove() ? timeCell(row.leftSeconds, locale) : std::string();
    case 4:
        return timeCell(row.faceSeconds[Side::White], locale);
    case 5:
        return timeCell(row.faceSeconds[Side::Black], locale);
    default:
        return {};
    }
}

Cells cells(const RecordRow &row, const LocaleConventions &locale)
{
    Cells cells;
    for (std::size_t column = 0; column < ColumnCount; ++column)
        cells[column] = cell(row, column, locale);
    return cells;
}

std::string csvLine(const Cells &cells)
{
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // The separator comes before each cell but the first, so a line never ends with a spare
        // semicolon.
        if (i > 0)
            line += ';';
        const std::string &cell = cells[i];
        if (cell.find_first_of(";\"\r\n") == std::string::npos) {
            line += cell;
            continue;
        }
        line += '"';
        for (char c : cell) {
            // A quote inside a quoted cell is doubled: a;"b" is written as "a;""b""".
            if (c == '"')
                line += '"';
            line += c;
        }
        line += '"';
    }
    return line;
}

std::string csvText(const MoveRecord &record, const LocaleConventions &locale)
{
    // The header is written even for an empty record.
    std::string text = csvLine(columnNames()) + '\n';
    for (const RecordRow &row : record.rows())
        text += csvLine(cells(row, locale)) + '\n';
    return text;
}

std::string openingSentence(std::string_view title, std::size_t moves)
{
    std::string sentence(title);
    if (moves == 0)
        return sentence + ", nessuna mossa registrata";
    // One move needs the Italian singular.
    if (moves == 1)
        return sentence + ", 1 mossa registrata";
    return sentence + ", " + std::to_string(moves) + " mosse registrate";
}

std::string longestMovesSentence(const MoveRecord &record)
{
    std::string sentence = "Mosse più lunghe.";
    for (Side side : BothSides) {
        sentence += ' ';
        sentence += sideName(side);
        sentence += ':';
        const std::vector<std::size_t> &longest = record.longestMoves(side);
        if (longest.empty())
            sentence += " nessuna mossa;";
        // The indexes point into rows(), where corrections count too, so the move number is read
        // from the row.
        for (std::size_t index : longest) {
            const RecordRow &row = record.rows()[index];
            sentence += " mossa " + std::to_string(row.moveNumber) + ", "
                + spokenDuration(row.usedSeconds) + ';';
        }
        // Both paths above end in a semicolon, and the last one becomes the full stop that closes
        // this player's list.
        sentence.back() = '.';
    }
    return sentence;
}

} // namespace RecordText
