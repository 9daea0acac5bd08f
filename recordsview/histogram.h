// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// Every recorded reaction time in 20 ms bins, with the last game's drawn
// over them, the fastest and the median marked. The axis runs to the 99th
// percentile of the times: a few slow hits past it share one bar, labelled,
// so that one slow hit cannot squeeze the rest into a corner.
#pragma once

#include <QWidget>

#include <optional>
#include <vector>

#include "stats/digest.h"

namespace luokapo::recordsview {

class Histogram : public QWidget {
    Q_OBJECT
public:
    explicit Histogram(QWidget* parent = nullptr);
    // Every timed hit, and the last game's.
    void setTimes(const stats::TimeCounts& all, const std::vector<int>& lastGame);

    QSize sizeHint() const override { return {560, 260}; }
    // Where the bins drawn one by one end, in ms; the times past it share
    // the last bar.
    int binsEndMs() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<int> bins_;
    std::vector<int> lastBins_;
    std::optional<double> median_;
    std::optional<int> best_;
    std::size_t cut_ = 0; // bins drawn one by one
};

} // namespace luokapo::recordsview
