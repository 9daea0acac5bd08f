// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The player's games in the order played: each game's median reaction time
// and its score, with the running median of the game medians across them.
#pragma once

#include <QWidget>

#include <vector>

#include "records/stats.h"

namespace luokapo::recordsview {

class ProgressChart : public QWidget {
    Q_OBJECT
public:
    explicit ProgressChart(QWidget* parent = nullptr);
    void setGames(const std::vector<records::GameRecord>& games);

    QSize sizeHint() const override { return {560, 300}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<records::Progress> points_;
};

} // namespace luokapo::recordsview
