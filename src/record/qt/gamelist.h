// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "record/pgnclock.h"

#include <QDialog>

#include <optional>
#include <vector>

class QTreeWidget;

// The list a PGN file's game is picked from: White, Black, the date and the number of
// moves of each game, in the file's order. Application-modal, as the file dialogs around
// it; Enter or a double click takes the game chosen, Escape takes none.
class GameList final : public QDialog
{
    Q_OBJECT

public:
    GameList(const std::vector<PgnGameInfo> &games, QWidget *parent);

    // The game picked (from 0), or none when the list was cancelled.
    static std::optional<int> pickGame(const std::vector<PgnGameInfo> &games, QWidget *parent);

    // As a user picks entry `index` (from 0) and confirms it.
    void pick(int index);
    int count() const;

private:
    QTreeWidget *m_games = nullptr;
};
