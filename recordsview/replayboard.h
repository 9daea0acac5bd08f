// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// A small board that shows a game as the rules make it again: the nine
// cells with the game's own faces, the cell the player pressed ringed, and
// the score and the words under it as the player saw them.
#pragma once

#include <QWidget>

#include <optional>

#include "game/game.h"

namespace luokapo::recordsview {

class ReplayBoard : public QWidget {
    Q_OBJECT
public:
    explicit ReplayBoard(QWidget* parent = nullptr);
    void show(const game::Board& board, std::optional<int> pressed);
    using QWidget::show;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    game::Board board_;
    std::optional<int> pressed_;
};

} // namespace luokapo::recordsview
