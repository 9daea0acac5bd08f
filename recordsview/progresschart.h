// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The player's games in the order played: each game's median reaction time,
// with the running median of the game medians across them, and below it, on
// an axis of its own, each game's score. Too many to draw one by one, the
// older games are grouped (by day, week, month or hundreds: stats::progress),
// each group its median and middle half, the latest games still one by one;
// a group clicked is opened out, a game clicked opens it. A range: the last
// 50 or 500 games, the last year, or all.
#pragma once

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

#include "recordsview/recordslook.h"
#include "stats/digest.h"
#include "stats/progress.h"

namespace luokapo::recordsview {

class ProgressChart : public QWidget {
    Q_OBJECT
public:
    explicit ProgressChart(QWidget* parent = nullptr);
    void setGames(std::shared_ptr<const stats::Digest> games);
    void setGames(const stats::Digest& games); // a copy of it

    QSize sizeHint() const override { return {560, 300}; }

    // Where game `index`'s column lies across, as last drawn (none before,
    // or outside the range shown).
    std::optional<double> columnOf(std::size_t index) const;

    enum class Range { All, Last50, Last500, LastYear };
    void setRange(Range range);
    // Only games [first, last) (a group opened out).
    void showGames(std::size_t first, std::size_t last);
    // The games shown, and how they are drawn.
    std::pair<std::size_t, std::size_t> shown() const { return {from_, to_}; }
    const stats::Progress& columns() const;

Q_SIGNALS:
    // A game was clicked: its index in the games set.
    void gameChosen(std::size_t index);
    // A group was opened out: the games now shown.
    void groupOpened(std::size_t first, std::size_t last);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    using Point = stats::Digest::Point;
    const std::vector<Point>& points() const;
    void chooseRange();
    void describe();
    // Where column `k` lies across, between left_ and right_.
    double xOfColumn(std::size_t k) const;
    std::optional<std::size_t> columnAt(double x) const;

    std::shared_ptr<const stats::Digest> games_; // shared with the window
    Range range_ = Range::All;
    std::size_t from_ = 0, to_ = 0;
    mutable std::optional<stats::Progress> columns_; // made when first drawn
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

// The games axis for `games` games after the first `from`: a few games
// stand inside it, not on its ends; many fill it.
look::Scale gamesScale(std::size_t games, std::size_t from = 0);

} // namespace luokapo::recordsview
