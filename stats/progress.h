// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The games of a stretch of the history as the progress chart draws them:
// one by one while they are few; when there are too many to draw one by
// one, the older ones in groups (by day, by week, by month, or by hundreds
// of games where a player plays hundreds a day), each with the median of
// its games' medians, the middle half of them and its median score, and the
// latest games still one by one. Standard C++ only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "stats/digest.h"

namespace luokapo::stats {

enum class GroupedBy { Game, Day, Week, Month, Hundred };

struct Column {
    std::size_t first = 0, last = 0; // the games [first, last) in the order played
    // The median of the games' medians and their middle half (none without
    // a timed game); the median score; when the first game began.
    std::optional<double> medianMs, q1Ms, q3Ms;
    int score = 0;
    std::uint32_t began = 0;
    bool single() const { return last == first + 1; }
};

struct Progress {
    GroupedBy by = GroupedBy::Game;
    std::vector<Column> columns; // in the order played; the singles last
};

// The columns for games [from, to) of `points`: each game its own column
// while there are at most `most`; else the games before the last `singles`
// (at most a quarter of `most`) grouped by the finest of day, week (from
// Monday) and month that makes no more than `most` groups, or by hundreds
// of games (more where needed) where days hold over a hundred games each or
// even months are too many. Days begin at midnight `offsetSeconds` east of
// UTC.
Progress progress(const std::vector<Digest::Point>& points, std::size_t from, std::size_t to,
                  int offsetSeconds = 0, std::size_t most = 150, std::size_t singles = 20);

} // namespace luokapo::stats
