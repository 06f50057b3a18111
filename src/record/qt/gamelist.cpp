// SPDX-License-Identifier: GPL-3.0-or-later
#include "gamelist.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Shows a list of games in a dialog and turns the chosen row into an index into the caller's
// vector. The constructor adds one row per game in vector order and sorting stays off, so row
// number and index are the same, which pickGame relies on. Activating a row, the OK button and
// pick() all end in accept(), which makes the exec() in pickGame return; cancelling ends in
// reject() and gives no index.
GameList::GameList(const std::vector<PgnGameInfo> &games, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ListaPartite"));
    setWindowTitle(QStringLiteral("Scegli la partita"));

    auto *prompt = new QLabel(
        QStringLiteral("Il file contiene %1 partite. A quale vanno i tempi?").arg(games.size()),
        this);
    m_games = new QTreeWidget(this);
    m_games->setObjectName(QStringLiteral("Partite"));
    m_games->setRootIsDecorated(false);
    m_games->setUniformRowHeights(true);
    m_games->setHeaderLabels({QStringLiteral("Bianco"), QStringLiteral("Nero"),
                              QStringLiteral("Data"), QStringLiteral("Mosse")});
    m_games->setAccessibleName(QStringLiteral("Partite del file"));
    prompt->setBuddy(m_games);
    for (const PgnGameInfo &game : games) {
        auto *item = new QTreeWidgetItem(m_games);
        item->setText(0, QString::fromStdString(game.white));
        item->setText(1, QString::fromStdString(game.black));
        item->setText(2, QString::fromStdString(game.date));
        // The moves as a player counts them: White's and Black's half-moves make one.
        item->setText(3, QString::number((game.halfMoves + 1) / 2));
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    }
    m_games->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_games->header()->setStretchLastSection(false);
    // With the first row current, OK gives a game at once; with no games nothing is current.
    if (m_games->topLevelItemCount() > 0)
        m_games->setCurrentItem(m_games->topLevelItem(0));
    connect(m_games, &QTreeWidget::itemActivated, this, &QDialog::accept);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)
        ->setObjectName(QStringLiteral("Comando(0)"));
    buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("Comando(1)"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(m_games);
    layout->addWidget(buttons);
    resize(520, 300);
}

std::optional<int> GameList::pickGame(const std::vector<PgnGameInfo> &games, QWidget *parent)
{
    GameList list(games, parent);
    if (list.exec() != QDialog::Accepted)
        return std::nullopt;
    // The dialog is a local object, so its tree is still alive after exec() returns. An invalid
    // index, as from an empty list, counts as no choice.
    const QModelIndex chosen = list.m_games->currentIndex();
    if (!chosen.isValid())
        return std::nullopt;
    return chosen.row();
}

void GameList::pick(int index)
{
    // topLevelItem() returns null for an index out of range; the dialog then stays open with its
    // selection unchanged.
    if (QTreeWidgetItem *item = m_games->topLevelItem(index)) {
        m_games->setCurrentItem(item);
        accept();
    }
}

int GameList::count() const
{
    return m_games->topLevelItemCount();
}
