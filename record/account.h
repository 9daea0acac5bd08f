// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// A game's figures as the rules tell them, step by step: the counters after
// each step, every hit and the cell it struck, the rings struck, the balls
// lit and let go, and how the game ended. What a tick or a strike did comes
// from the rules themselves (their `Happened`); nothing here works out a
// score. The game being played, a kept game played again and the made-up
// games all keep their account here.
#pragma once

#include <cstddef>
#include <optional>


#include "game/game.h"
#include "record/events.h"
#include "record/gamerecord.h"

namespace luokapo::record {

class Account {
public:
    // A game begins with the score `carried` (a start keeps the score).
    explicit Account(int carried = 0);

    // A tick has run: a ball it replaced was let go.
    void ticked(const game::Game& g, const game::Happened& happened);
    // A strike has run. A hit is counted (its time not yet known): its
    // place among the game's hits is given back.
    std::optional<std::size_t> struck(const game::Game& g, const game::Happened& happened);
    // The game ends `how`, as `g` stands: a ball still lit is let go.
    void ended(const game::Game& g, std::optional<End> how);

    // A ball is lit and not yet hit.
    bool ballLit() const { return ballLit_; }
    const GameRecord& record() const { return record_; }
    // The rest of the record (times, course, when) is its keeper's.
    GameRecord& record() { return record_; }

private:
    void take(const game::Game& g);

    GameRecord record_;
    bool ballLit_ = false;
};

// `e` with the counters, the lit cell and the pace `g` stands at.
Event withCounters(Event e, const game::Game& g);

} // namespace luokapo::record
