// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// A game's course read for its page.

#include <gtest/gtest.h>

#include <vector>

#include "stats/course.h"

namespace luokapo::stats {
namespace {

// A game's course for its page: what became of each tick, the stretches the
// clock stood still, and the figures, guesses apart.
TEST(Course, EachTicksFateTheStillStretchesAndTheFigures)
{
    const auto ev = [](record::Event::Kind kind, int at, int cell = 0, bool ball = false) {
        record::Event e = record::Event::of(kind);
        e.atMs = at;
        e.cell = cell;
        e.ball = ball;
        e.interval = 2000 - at / 100;
        return e;
    };
    using K = record::Event::Kind;
    record::GameRecord g;
    g.hits = {250, 312, 80, std::nullopt}; // the first struck before any tick
    g.rings = 1;
    g.events = {ev(K::Begin, 0, 4, true), ev(K::Press, 50, 4, true),
                ev(K::Tick, 100, 1, true), ev(K::Press, 412, 1, true),
                ev(K::Tick, 2100, 2, true), ev(K::Press, 2180, 2, true), // a guess
                ev(K::Tick, 4100, 3, true), // let go
                ev(K::Tick, 6100, 5, false), // left
                ev(K::Stop, 6500), ev(K::Go, 9500),
                ev(K::Tick, 9900, 6, false), ev(K::Press, 10300, 6, false), // struck
                ev(K::Tick, 11900, 7, true), ev(K::Press, 12500, 7, true), // a hit with no time
                ev(K::Stop, 12600), ev(K::End, 15000)};
    g.events.back().end = record::End::Back; // its last cell answerable until then
    const Course c = course(g);
    using F = CourseTick::Fate;
    ASSERT_EQ(c.ticks.size(), 6u);
    const F fates[] = {F::Hit, F::Hit, F::LetGo, F::Left, F::Struck, F::Hit};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(c.ticks[i].fate, fates[i]) << "tick " << i;
    EXPECT_EQ(c.ticks[0].reactionMs, 312);
    EXPECT_EQ(c.ticks[1].reactionMs, 80);
    EXPECT_EQ(c.ticks[5].reactionMs, std::nullopt);
    EXPECT_EQ(c.ticks[2].interval, 2000 - 41);
    EXPECT_EQ(c.stopped, (std::vector<std::pair<int, int>>{{6500, 9500}, {12600, 15000}}));
    EXPECT_EQ(c.lengthMs, 15000);

    const Figures f = figures(g);
    EXPECT_EQ(f.ballsHit, 4);
    EXPECT_EQ(f.ballsShown, 5) << "four balls lit, and the one the game before left";
    EXPECT_EQ(f.ringsStruck, 1);
    EXPECT_EQ(f.ringsShown, 2);
    EXPECT_EQ(f.guesses, 1);
    EXPECT_EQ(f.fastestMs, 250) << "the 80 ms guess is no reaction";
    EXPECT_EQ(f.slowestMs, 312);
    EXPECT_EQ(f.medianMs, 250.0);

    record::GameRecord old = g; // kept before events were
    old.events.clear();
    EXPECT_TRUE(course(old).ticks.empty());
    EXPECT_EQ(figures(old).ballsShown, std::nullopt);
    EXPECT_EQ(figures(old).ringsShown, std::nullopt);
    EXPECT_EQ(figures(old).guesses, 1);
}

} // namespace
} // namespace luokapo::stats
