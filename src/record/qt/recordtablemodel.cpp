// SPDX-License-Identifier: GPL-3.0-or-later
#include "recordtablemodel.h"

#include "record/moverecord.h"
#include "record/recordtext.h"

#include <algorithm>
#include <limits>

namespace {

// Serves the rows of a live MoveRecord to a Qt view, making each cell's text on request through
// RecordText. The row count is kept in m_rows rather than read from the record, so the view meets
// new rows only between the begin and end calls. The window that observes the record passes its
// events on here: rowAppended once a row is in the record, recordCleared once it has been cleared.
int rowsOf(const MoveRecord &record)
{
    return static_cast<int>(
        std::min<std::size_t>(record.rows().size(), std::numeric_limits<int>::max()));
}

} // namespace

RecordTableModel::RecordTableModel(const MoveRecord &record, LocaleConventions locale,
                                   QObject *parent)
    : QAbstractTableModel(parent), m_record(record), m_locale(std::move(locale)),
      m_rows(rowsOf(record))
{
}

void RecordTableModel::rowAppended(std::size_t index)
{
    // A row below m_rows has been announced already, and one past the record's end cannot be read;
    // neither changes the table.
    if (index < static_cast<std::size_t>(m_rows) || index >= m_record.rows().size())
        return;
    const int first = m_rows;
    // Announces all rows gained since the last call, not just `index`: with m_rows at 5 and 8 rows
    // in the record, rows 5 to 7 go in and m_rows becomes 8.
    const int last = rowsOf(m_record) - 1;
    beginInsertRows({}, first, last);
    m_rows = last + 1;
    endInsertRows();
}

void RecordTableModel::recordCleared()
{
    beginResetModel();
    // Counted again inside the reset, so the view drops its old indexes along with the old count.
    m_rows = rowsOf(m_record);
    endResetModel();
}

int RecordTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and the cells of a flat table have no children.
    return parent.isValid() ? 0 : m_rows;
}

int RecordTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(RecordText::ColumnCount);
}

QVariant RecordTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    const auto column = static_cast<std::size_t>(index.column());
    switch (role) {
    case Qt::DisplayRole: {
        const RecordRow &row = m_record.rows()[static_cast<std::size_t>(index.row())];
        return QString::fromStdString(RecordText::cell(row, column, m_locale));
    }
    case Qt::AccessibleTextRole: {
        // A correction's empty cells are read as such, not skipped in silence.
        const RecordRow &row = m_record.rows()[static_cast<std::size_t>(index.row())];
        const std::string text = RecordText::cell(row, column, m_locale);
        return text.empty() ? QStringLiteral("vuoto") : QString::fromStdString(text);
    }
    case Qt::AccessibleDescriptionRole:
        return QString::fromStdString(RecordText::columnNames().at(column));
    case Qt::TextAlignmentRole:
        // Names to the left, numbers and times to the right, as a spreadsheet aligns them.
        return QVariant::fromValue(column == 1 ? Qt::AlignLeft | Qt::AlignVCenter
                                               : Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headings and the other roles go to the base class, which numbers the rows from 1.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < static_cast<int>(RecordText::ColumnCount))
        return QString::fromStdString(RecordText::columnNames()[static_cast<std::size_t>(section)]);
    return QAbstractTableModel::headerData(section, orientation, role);
}
