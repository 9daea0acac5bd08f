// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "race.h"

#include <algorithm>

namespace luokapo::stats {

std::optional<int> RaceTick::differenceMs() const
{
    if (!a || !b || !a->reactionMs || !b->reactionMs)
        return std::nullopt;
    return *a->reactionMs - *b->reactionMs;
}

bool sameBoard(const Course& a, const Course& b)
{
    const std::size_t common = std::min(a.ticks.size(), b.ticks.size());
    // One board draws the same values at every tick: lighting the same
    // cells with the same kinds for a few ticks is no proof of it.
    for (std::size_t i = 0; i < common; ++i)
        if (a.ticks[i].cell != b.ticks[i].cell || a.ticks[i].ball != b.ticks[i].ball
            || a.ticks[i].draw1 != b.ticks[i].draw1 || a.ticks[i].draw2 != b.ticks[i].draw2)
            return false;
    return common > 0;
}

Race race(const record::GameRecord& a, const record::GameRecord& b)
{
    const Course ca = course(a);
    const Course cb = course(b);
    Race r;
    r.sameBoard = sameBoard(ca, cb);
    if (!r.sameBoard)
        return r;
    const std::size_t longer = std::max(ca.ticks.size(), cb.ticks.size());
    for (std::size_t i = 0; i < longer; ++i) {
        RaceTick t;
        t.tick = static_cast<int>(i) + 1;
        if (i < ca.ticks.size())
            t.a = ca.ticks[i];
        if (i < cb.ticks.size())
            t.b = cb.ticks[i];
        const CourseTick& either = t.a ? *t.a : *t.b;
        t.cell = either.cell;
        t.ball = either.ball;
        if (const auto d = t.differenceMs(); d && *d != 0)
            (*d < 0 ? r.aFaster : r.bFaster) += 1;
        r.ticks.push_back(t);
    }
    return r;
}

} // namespace luokapo::stats
