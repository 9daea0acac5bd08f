// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The board as the game shows it, three by three, each cell coloured by the
// median reaction time of the hits struck on it on a scale in milliseconds
// (its key under the board): yellow quick, blue slow; a cell with few hits
// is drawn pale in a dashed frame.
#pragma once

#include <QWidget>

#include <array>
#include <vector>

#include "stats/digest.h"

namespace luokapo::recordsview {

class BoardHeat : public QWidget {
    Q_OBJECT
public:
    explicit BoardHeat(QWidget* parent = nullptr);
    void setGames(const stats::Digest& games);
    const std::array<stats::CellTimes, 9>& cells() const { return cells_; }

    QSize sizeHint() const override { return {360, 360}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<stats::CellTimes, 9> cells_{};
};

// The colours' scale in milliseconds, shown in the key under the board:
// from a round 50 ms at or below the fastest cell to one at or above the
// slowest, and never less than `kLeastSpanMs`, so that a small spread looks
// small.
inline constexpr double kLeastSpanMs = 300;
struct HeatScale {
    double lo = 0, hi = kLeastSpanMs;
};
HeatScale heatScale(double fastest, double slowest);

// The colour of a median of `at` ms on `scale`: yellow at its low end,
// through cyan to blue at its high end.
QColor heatColour(double at, HeatScale scale);

// A cell with fewer hits than this is told apart: its time says little yet.
inline constexpr long long kFewHits = 10;

} // namespace luokapo::recordsview
