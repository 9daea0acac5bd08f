// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <vector>

#include "game/game.h"
#include "platform/random.h"

namespace luokapo::platform {
namespace {

// Draws straight from the generator to check its range and spread, then drives game ticks with it
// to check which cells light; a second test compares two fresh generators draw by draw.
TEST(FixedRandom, StaysInsideTheUnitIntervalAndLightsOnlyBoardCells)
{
    FixedRandom rng;
    game::Game g;
    game::chongzhi(g);
    game::start(g, game::StartForm::Button);
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 1'000'000; ++i) {
        const float v = rng.next();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // A million even draws would put about 1000 below 0.001, so a miss means a skewed range.
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);

    std::vector<int> seen(game::kCellCount, 0);
    for (int i = 0; i < 2000; ++i) {
        // Every tick starts from the same count, however many passes have run.
        g.state.shijian = 0;
        game::tick(g, rng);
        // ASSERT leaves the test here, before a bad oo could index outside seen.
        ASSERT_GE(g.state.oo, 0);
        ASSERT_LT(g.state.oo, game::kCellCount);
        ++seen[g.state.oo];
    }
    for (int n : seen)
        EXPECT_GT(n, 100) << "every cell gets lit";
}

TEST(FixedRandom, EveryRunRepeatsTheSameSequence)
{
    FixedRandom a, b;
    std::vector<float> first, second;
    for (int i = 0; i < 1000; ++i) {
        first.push_back(a.next());
        second.push_back(b.next());
    }
    EXPECT_EQ(first, second);
    // Without this, a generator stuck on one value would pass.
    EXPECT_NE(first[0], first[1]);
}

} // namespace
} // namespace luokapo::platform
