// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// What a trial is: a cell lit by a tick of the game that the player could
// still answer in it. The 60th tick's cell is none, for the time-up box
// comes with it. The last cell of a game that ended any other way (返回,
// 重来, 开始, game over, a kill) is one: it was answerable until then. A
// strike before a game's first tick, on the cell the game before left lit,
// is a trial of this game of its own (that cell stays the last trial of the
// game that lit it too, unanswered there). The records' figures, the trial
// table, a game's page and a game file all count trials from here.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "record/events.h"
#include "record/gamerecord.h"

namespace luokapo::record {

struct Trial {
    // The tick that lit it, counted from 1 in the game's course; 0 for the
    // cell the game before left lit, struck before this game's first tick.
    int tick = 0;
    std::size_t event = 0; // the course's event that began it: its tick, or that strike
    int cell = 0;          // 0–8
    bool ball = false;
    bool operator==(const Trial&) const = default;
};

// The trials of a course, in the order they came.
std::vector<Trial> trialsOf(const std::vector<Event>& course);

TrialCount countOf(const std::vector<Event>& course);

// A game's trials counted: from its course where it is at hand, else as
// its row keeps them; none for a game whose course was never kept (or is
// lost) and whose row keeps no count.
std::optional<TrialCount> trialCountOf(const GameRecord& game);

} // namespace luokapo::record
