// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// Two games set side by side. Every run of the game draws the same stream,
// so games begun after as many ticks of their run light the same cells with
// the same kinds, tick by tick: on the same board two players race, and each
// tick tells who hit its ball, both reaction times and their difference, and
// each one's running score. Games on different boards compare by their
// figures only.
#pragma once

#include <optional>
#include <vector>

#include "stats/course.h"

namespace luokapo::stats {

struct RaceTick {
    int tick = 0; // from 1
    int cell = 0; // 0–8
    bool ball = false;
    // Each game's part in it; none where that game had ended before it.
    std::optional<CourseTick> a;
    std::optional<CourseTick> b;
    // a's reaction time less b's, where both hit the ball in time.
    std::optional<int> differenceMs() const;
};

struct Race {
    // Both have ticks, and every tick both have lit the same cell with the
    // same kind.
    bool sameBoard = false;
    // Tick by tick, as long as the longer game (empty on different boards).
    std::vector<RaceTick> ticks;
    // Of the balls both hit in time: how many each was the faster on.
    int aFaster = 0;
    int bFaster = 0;
};

Race race(const record::GameRecord& a, const record::GameRecord& b);

// Whether two courses lit the same cells with the same kinds at every tick
// both have (and have ticks).
bool sameBoard(const Course& a, const Course& b);

} // namespace luokapo::stats
