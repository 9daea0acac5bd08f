// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The records window's figures worked out over a whole list of games at
// once, plainly and slowly: what the digest, kept up a game at a time, is
// held against.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "stats/stats.h"

namespace luokapo::stats {

struct Ranked {
    int rank = 0;
    std::size_t index = 0; // in the games handed in
    record::GameRecord game;
    std::optional<double> medianMs;
};

// One game in the order played, for the progress chart.
struct GameProgress {
    std::optional<double> medianMs;
    // The median of the game medians over this game and the four before it
    // that have one.
    std::optional<double> runningMs;
    int score = 0;
};

// The ten best completed (time-up) games, best first (as ranksBefore).
std::vector<Ranked> bestTen(const std::vector<record::GameRecord>& games);
Totals totals(const std::vector<record::GameRecord>& games);
std::vector<GameProgress> progress(const std::vector<record::GameRecord>& games);
std::array<CellTimes, 9> cellTimes(const std::vector<record::GameRecord>& games);
std::vector<NewBest> newBests(const std::vector<record::GameRecord>& games);
// The indices in `games` of the last `count` games, newest first.
std::vector<std::size_t> recent(const std::vector<record::GameRecord>& games, std::size_t count = 20);

} // namespace luokapo::stats
