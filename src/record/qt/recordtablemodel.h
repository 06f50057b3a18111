// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/localeconventions.h"

#include <QAbstractTableModel>

class MoveRecord;

// The record as the window's table shows it: six columns, a row for each row of the record,
// each cell made when it is shown, so the table keeps no text of its own. A screen reader
// reads each cell with its column's name.
class RecordTableModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    RecordTableModel(const MoveRecord &record, LocaleConventions locale, QObject *parent);

    // The record has gained its row `index`, or has been cleared.
    void rowAppended(std::size_t index);
    void recordCleared();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const MoveRecord &m_record;
    LocaleConventions m_locale;
    // The rows the table knows of, which the record is ahead of while a row is inserted.
    int m_rows = 0;
};
