// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// Two games raced: on the same board tick by tick (the longer game's ticks
// all there, the shorter's ended), the difference only where both hit in
// time, each faster count; a board that parts anywhere is no race.

#include <gtest/gtest.h>

#include "stats/race.h"

namespace luokapo::stats {
namespace {

// A course of ticks "cell kind", each hit (+time) or not: "4b+300" a ball on
// cell 4 hit in 300 ms, "2r" a ring left, "2r!" a ring struck, "7b" a ball let go.
record::GameRecord gameOf(const std::vector<std::string>& ticks)
{
    record::GameRecord g;
    g.events.push_back(record::Event::beginning(record::Event::Began::Start));
    int score = 0, at = 0;
    for (const std::string& t : ticks) {
        record::Event tick = record::Event::of(record::Event::Kind::Tick);
        tick.atMs = at += 1000;
        tick.cell = t[0] - '0';
        tick.ball = t[1] == 'b';
        tick.score = score;
        g.events.push_back(tick);
        if (t.size() > 2) {
            record::Event press = record::Event::pressed(std::nullopt);
            press.atMs = at + 200;
            press.ball = tick.ball;
            press.cell = tick.cell;
            score += tick.ball ? 100 : -300;
            press.score = score;
            g.events.push_back(press);
            if (tick.ball)
                g.hits.emplace_back(std::stoi(t.substr(3)));
        }
    }
    g.score = score;
    return g;
}

TEST(Race, OnTheSameBoardSetsEveryTickOfBoth)
{
    const record::GameRecord a = gameOf({"4b+300", "2r", "7b+250", "1b+400"});
    const record::GameRecord b = gameOf({"4b+350", "2r!", "7b"});
    const Race r = race(a, b);
    ASSERT_TRUE(r.sameBoard);
    ASSERT_EQ(r.ticks.size(), 4u);
    EXPECT_EQ(r.ticks[0].differenceMs(), -50);
    EXPECT_EQ(r.ticks[1].b->fate, CourseTick::Fate::Struck);
    EXPECT_EQ(r.ticks[1].b->score, -200);
    EXPECT_EQ(r.ticks[2].differenceMs(), std::nullopt) << "b let it go";
    EXPECT_FALSE(r.ticks[3].b) << "b had ended";
    EXPECT_EQ(r.ticks[3].a->score, 300);
    EXPECT_EQ(r.aFaster, 1);
    EXPECT_EQ(r.bFaster, 0);
}

TEST(Race, ABoardThatPartsAnywhereIsNoRace)
{
    for (const auto& other : std::vector<std::vector<std::string>>{{"4b", "3r"}, {"4r"}, {}}) {
        const Race r = race(gameOf({"4b+300", "2r", "7b"}), gameOf(other));
        EXPECT_FALSE(r.sameBoard) << other.size();
        EXPECT_TRUE(r.ticks.empty());
    }
}

} // namespace
} // namespace luokapo::stats
