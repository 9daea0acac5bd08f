// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "account.h"

#include <utility>

namespace luokapo::record {

// Builds up a GameRecord by copying the game's counters after each step and counting hits, rings
// and misses beside them. ballLit_ carries a lit ball from one step to the next, so each method
// must be called once per step, in playing order, after the rules have run it.
Account::Account(int carried)
{
    record_.carried = carried;
    record_.score = carried;
}

void Account::ticked(const game::Game& g, const game::Happened& happened)
{
    // Judged before ballLit_ takes the new cell's value, or the old ball would be lost.
    if (ballLit_)
        ++record_.missed; // replaced by this tick
    ballLit_ = happened.lit && happened.lit->ball;
    take(g);
}

std::optional<std::size_t> Account::struck(const game::Game& g, const game::Happened& happened)
{
    std::optional<std::size_t> hit;
    if (happened.struck == game::Happened::Struck::Ball) {
        // Taken before the append, so the first hit's place is 0.
        hit = record_.hits.size();
        record_.hits.emplace_back();
        record_.cells.emplace_back(happened.cell + 1);
        ballLit_ = false;
    } else if (happened.struck == game::Happened::Struck::Ring) {
        ++record_.rings;
    }
    take(g);
    return hit;
}

void Account::ended(const game::Game& g, std::optional<End> how)
{
    if (ballLit_)
        ++record_.missed; // left when the game ended
    ballLit_ = false;
    take(g);
    record_.end = how;
}

void Account::take(const game::Game& g)
{
    const game::State& s = g.state;
    record_.score = s.fen;
    record_.highest = s.tfen;
    record_.ticks = s.shijian;
    record_.level = s.k;
}

Event withCounters(Event e, const game::Game& g)
{
    const game::State& s = g.state;
    e.cell = s.oo;
    e.ball = s.qq == game::kTrue;
    e.score = s.fen;
    e.highest = s.tfen;
    e.interval = g.board.interval;
    return e;
}

} // namespace luokapo::record
