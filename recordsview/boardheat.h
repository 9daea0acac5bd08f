// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The board as the game shows it, three by three, each cell coloured by the
// median reaction time of the hits struck on it: yellow where the player is
// quickest, blue where slowest.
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
    void setGames(const records::Digest& games);
    const std::array<records::CellTimes, 9>& cells() const { return cells_; }

    QSize sizeHint() const override { return {360, 360}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<records::CellTimes, 9> cells_{};
};

// Cells whose medians differ by less than this do not span the whole ramp.
inline constexpr double kFullRampMs = 100;

// The colour of a cell whose median is `at` between `fastest` and `slowest`:
// yellow for the fastest, through cyan to blue at `kFullRampMs` or the
// slowest, whichever is further, so that a small spread looks small.
QColor heatColour(double at, double fastest, double slowest);

} // namespace luokapo::recordsview
