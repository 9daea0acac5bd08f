// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The player's games in the order played: each game's median reaction time,
// with the running median of the game medians across them, and below it, on
// an axis of its own, each game's score.
#pragma once

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

#include "recordsview/recordslook.h"
#include "stats/digest.h"

namespace luokapo::recordsview {

class ProgressChart : public QWidget {
    Q_OBJECT
public:
    explicit ProgressChart(QWidget* parent = nullptr);
    void setGames(std::shared_ptr<const records::Digest> games);
    void setGames(const records::Digest& games); // a copy of it

    QSize sizeHint() const override { return {560, 300}; }

    // Where game `index`'s column lies across, as last drawn (none before).
    std::optional<double> columnOf(std::size_t index) const;

Q_SIGNALS:
    // A game was clicked: its index in the games set.
    void gameChosen(std::size_t index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    using Point = records::Digest::Point;
    const std::vector<Point>& points() const;
    std::shared_ptr<const records::Digest> games_; // shared with the window
    // Where the games lie across, as last drawn.
    look::Scale xs_;
    double left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;
};

// A point's time: none for NaN.
std::optional<double> known(float ms);

// The score axis for scores from `low` to `high`: from zero up, and below
// zero only as far as a fifth of the height (a game over's score below
// that is drawn at the bottom).
look::Scale scoreScale(int low, int high);

// The games axis for `games` games: a few games stand inside it, not on its
// ends; many fill it.
look::Scale gamesScale(std::size_t games);

} // namespace luokapo::recordsview
