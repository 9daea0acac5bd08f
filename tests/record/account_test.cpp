// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The account of a game as the rules themselves play it: the counters after
// each step, every hit and its cell, the rings struck, the balls let go, and
// how the game ended.

#include <gtest/gtest.h>

#include "game/scripteddraws.h"
#include "record/account.h"

namespace luokapo::record {
namespace {

// A draw that lights `cell` (0–8) with a ball or a ring.
game::ScriptedDraws lighting(int cell, bool ball)
{
    return {ball ? 0.9f : 0.1f, static_cast<float>((cell + 0.5) / game::kCellCount)};
}

class Accounting : public ::testing::Test {
protected:
    Accounting()
    {
        game::chongzhi(g);
        g.state.fen = g.state.tfen = 300; // a start keeps the score
        game::start(g, game::StartForm::Menu);
    }
    void tick(int cell, bool ball)
    {
        game::ScriptedDraws draws = lighting(cell, ball);
        account.ticked(g, game::tick(g, draws).happened);
    }
    std::optional<std::size_t> strike() { return account.struck(g, game::strike(g, g.state.oo).happened); }

    game::Game g;
    Account account{300};
};

TEST_F(Accounting, HitsRingsAndBallsLetGoAsTheRulesTellThem)
{
    EXPECT_EQ(account.record().carried, 300);
    EXPECT_EQ(account.record().won(), 0);

    tick(4, true);
    EXPECT_TRUE(account.ballLit());
    EXPECT_EQ(strike(), 0u) << "the first hit, its place among the hits";
    EXPECT_FALSE(account.ballLit());
    tick(2, false);
    EXPECT_EQ(strike(), std::nullopt) << "a ring is no hit";
    tick(7, true); // let go: the next tick replaces it
    tick(8, true);
    EXPECT_EQ(strike(), 1u);
    tick(0, true); // still lit when the game ends
    account.ended(g, End::Back);

    const GameRecord& r = account.record();
    EXPECT_EQ(r.hits.size(), 2u);
    EXPECT_EQ(r.cells, (std::vector<std::optional<int>>{5, 9})) << "cells 1–9";
    EXPECT_EQ(r.rings, 1);
    EXPECT_EQ(r.missed, 2);
    EXPECT_EQ(r.end, End::Back);
    EXPECT_EQ(r.score, 300 + 100 - 300 + 100);
    EXPECT_EQ(r.highest, g.state.tfen);
    EXPECT_EQ(r.ticks, 5);
    EXPECT_EQ(r.level, g.state.k);
    EXPECT_EQ(r.won(), -100);
    EXPECT_TRUE(addsUp(r));
    EXPECT_FALSE(account.ballLit()) << "an ended game has no ball lit";
}

// The course's events carry the counters the game stood at.
TEST_F(Accounting, AnEventTakesTheCountersTheGameStandsAt)
{
    tick(6, true);
    const Event e = withCounters(Event::of(Event::Kind::Tick), g);
    EXPECT_EQ(e.cell, 6);
    EXPECT_TRUE(e.ball);
    EXPECT_EQ(e.score, 300);
    EXPECT_EQ(e.highest, 300);
    EXPECT_EQ(e.interval, g.board.interval);
    EXPECT_EQ(withCounters(Event::ended(End::Exit), g).end, End::Exit) << "its own word stays";
}

} // namespace
} // namespace luokapo::record
