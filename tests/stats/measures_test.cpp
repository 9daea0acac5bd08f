// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The measures of a reaction test, worked out by hand for a few games: the
// rates, d′ with its correction at a rate of 0 or 1, lapses and guesses at
// their edges, and many games added up as one.

#include <gtest/gtest.h>

#include <cmath>

#include "stats/measures.h"

namespace luokapo::stats {
namespace {

record::GameRecord game(int ticks, std::vector<std::optional<int>> hits, int missed, int rings)
{
    record::GameRecord g;
    g.ticks = ticks;
    g.hits = std::move(hits);
    g.cells.assign(g.hits.size(), 1);
    g.missed = missed;
    g.rings = rings;
    return g;
}

TEST(Measures, NormalQuantileKnownPoints)
{
    const struct {
        double p, z;
    } known[] = {{0.5, 0}, {0.975, 1.959963985}, {0.025, -1.959963985}, {0.8413447461, 1}, {1e-6, -4.753424309}};
    for (const auto& k : known)
        EXPECT_NEAR(normalQuantile(k.p), k.z, 1e-8) << k.p;
}

TEST(Measures, OfOneGame)
{
    // 10 ticks: 6 balls (4 hit, 2 let go), 4 rings (1 struck).
    const Measures m = measuresOf(game(10, {99, 100, 499, 500}, 2, 1));
    EXPECT_EQ(m.ballsShown, 6);
    EXPECT_EQ(m.ringsShown, 4);
    EXPECT_EQ(m.ballsLetGo, 2);
    EXPECT_EQ(m.ringsStruck, 1);
    EXPECT_EQ(m.guesses, 1) << "99 ms is a guess, 100 ms is not";
    EXPECT_EQ(m.lapses, 1) << "500 ms is a lapse, 499 ms is not";
    EXPECT_DOUBLE_EQ(*m.hitRate(), 4.0 / 6);
    EXPECT_DOUBLE_EQ(*m.falseAlarmRate(), 0.25);
    EXPECT_NEAR(*m.dPrime(), normalQuantile(4.5 / 7) - normalQuantile(1.5 / 5), 1e-12);
}

TEST(Measures, RatesOfNoneAndAllStayFinite)
{
    // Every ball hit, no ring struck: H = 1 and F = 0 uncorrected.
    const Measures all = measuresOf(game(6, {300, 300, 300}, 0, 0));
    EXPECT_DOUBLE_EQ(*all.hitRate(), 1);
    EXPECT_DOUBLE_EQ(*all.falseAlarmRate(), 0);
    ASSERT_TRUE(all.dPrime());
    EXPECT_NEAR(*all.dPrime(), normalQuantile(3.5 / 4) - normalQuantile(0.5 / 4), 1e-12);
    EXPECT_TRUE(std::isfinite(*all.dPrime()));
    // Nothing shown of a kind: no rate of it, and no d′.
    const Measures noRing = measuresOf(game(2, {300}, 1, 0));
    EXPECT_FALSE(noRing.falseAlarmRate());
    EXPECT_FALSE(noRing.dPrime());
    const Measures nothing = measuresOf(game(0, {}, 0, 0));
    EXPECT_FALSE(nothing.hitRate());
    EXPECT_FALSE(nothing.dPrime());
}

TEST(Measures, ManyGamesAddUpAsOne)
{
    Measures sum;
    sum.add(game(10, {250, std::nullopt, 700}, 1, 2)); // a hit with no time: neither lapse nor guess
    sum.add(game(5, {50}, 2, 0));
    EXPECT_EQ(sum.ballsShown, 7);
    EXPECT_EQ(sum.ringsShown, 8);
    EXPECT_EQ(sum.hits, 4);
    EXPECT_EQ(sum.lapses, 1);
    EXPECT_EQ(sum.guesses, 1);
    EXPECT_DOUBLE_EQ(*sum.hitRate(), 4.0 / 7);
    EXPECT_DOUBLE_EQ(*sum.falseAlarmRate(), 2.0 / 8);
}

} // namespace
} // namespace luokapo::stats
