// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The two lists of games: the ten best completed games, and the last twenty
// games however they ended. A game that set a new best score or a new best
// median is marked 新纪录 in both.
#pragma once

#include <QTableWidget>

#include <vector>

#include "platform/teller.h"
#include "stats/digest.h"

namespace luokapo::recordsview {

class GameTable : public QTableWidget {
    Q_OBJECT
public:
    enum class Kind { Best, Recent };
    GameTable(Kind kind, QWidget* parent = nullptr);

    void setGames(const stats::Digest& games);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Opens the game of `row` (as a click or Enter on it does).
    void chooseRow(int row);
    // What the list says while it holds no game.
    QString emptyText() const;
    // The row's words as a screen reader is told them on entering the list:
    // each with its column's name.
    QString rowWords(int row) const;

Q_SIGNALS:
    // A row was clicked or activated: the game's index in the games set.
    void gameChosen(std::size_t index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Words;
    // A cell of the list; `opens`: a game's row, which opens the game.
    static QTableWidgetItem* cellOf(const Words& words, bool opens);
    int rowsShown() const;
    // Each column as wide as its words, and the room left shared among them.
    void fitColumns();
    Kind kind_;
    platform::Teller* teller_;
    std::vector<std::size_t> indices_; // each row's game
};

// When a game began, in local time: "2026-12-13 20:37".
QString dateText(std::int64_t began);

// How a game ended, in the player's words.
QString endText(std::optional<record::End> end);
// What the 纪录 column says of a game: 新纪录, and of what, or nothing.
QString bestText(const stats::NewBest& best);

} // namespace luokapo::recordsview
