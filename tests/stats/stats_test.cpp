// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The statistics the records window shows, each worked out over a whole
// list of games: medians, bins, the ten best, a game that adds up, the
// spread, the progress, the cells, the recent games, the new bests, the
// totals.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "stats/stats.h"
#include "wholestats.h"

namespace luokapo::stats {
namespace {

TEST(Stats, MedianBinsAndDates)
{
    EXPECT_EQ(median({}), std::nullopt);
    EXPECT_EQ(median({300}), 300.0);
    EXPECT_EQ(median({400, 200, 300}), 300.0);
    EXPECT_EQ(median({400, 200, 300, 100}), 250.0);

    // [0, 20) [20, 40) … up to the bin of the largest time.
    EXPECT_EQ(bins({0, 19, 20, 39, 40, 101}), (std::vector<int>{2, 2, 1, 0, 0, 1}));
    EXPECT_TRUE(bins({}).empty());

    EXPECT_EQ(record::isoUtc(0), "1970-01-01T00:00:00Z");
    EXPECT_EQ(record::isoUtc(1797194236), "2026-12-13T20:37:16Z");
    // A damaged value is no date, never one made up.
    EXPECT_EQ(record::isoUtc(-62167219200), "0000-01-01T00:00:00Z");
    EXPECT_EQ(record::isoUtc(253402300799), "9999-12-31T23:59:59Z");
    for (const std::int64_t none : {std::int64_t{253402300800}, INT64_MAX, INT64_MIN, std::int64_t{-62167219201}})
        EXPECT_EQ(record::isoUtc(none), std::nullopt) << none;
}

record::GameRecord game(record::End end, int score, int highest, std::int64_t began, std::vector<std::optional<int>> hits = {})
{
    record::GameRecord g;
    g.end = end;
    g.score = score;
    g.highest = highest;
    g.began = began;
    g.hits = std::move(hits);
    return g;
}

TEST(Stats, BestTenRanksOnlyCompletedGames)
{
    std::vector<record::GameRecord> games;
    for (int i = 0; i < 12; ++i)
        games.push_back(game(record::End::TimeUp, 100 * i, 100 * i, 1000 + i, {200 + i, 300, std::nullopt}));
    games.push_back(game(record::End::GameOver, 5000, 5000, 1)); // not completed
    games.push_back(game(record::End::Exit, 5000, 5000, 2));
    games.push_back(game(record::End::TimeUp, 1100, 1200, 4)); // ties 1100, a higher highest but later: second
    games.push_back(game(record::End::TimeUp, 1100, 1100, 3)); // ties 1100, the earliest: first

    const auto ten = bestTen(games);
    ASSERT_EQ(ten.size(), 10u);
    EXPECT_EQ(ten[0].rank, 1);
    EXPECT_EQ(ten[0].game.began, 3);
    EXPECT_EQ(ten[1].game.began, 4);
    EXPECT_EQ(ten[2].game.began, 1011);
    EXPECT_EQ(ten[9].rank, 10);
    EXPECT_EQ(ten[9].game.score, 400);
    EXPECT_EQ(ten[2].medianMs, 255.5); // 211 and 300; the hit without a time left out
    EXPECT_EQ(ten[0].medianMs, std::nullopt);
}

TEST(Stats, BestTenRanksByThePointsWonWithinTheGame)
{
    record::GameRecord chained = game(record::End::TimeUp, 900, 900, 2);
    chained.carried = 600; // 300 won here
    const auto ten = bestTen({game(record::End::TimeUp, 400, 400, 1), chained});
    ASSERT_EQ(ten.size(), 2u);
    EXPECT_EQ(ten[0].game.score, 400);
    EXPECT_EQ(ten[0].index, 0u);
    EXPECT_EQ(ten[1].game.score, 900); // shown as the player saw it
    EXPECT_EQ(ten[1].index, 1u);

    // Equal points won: a score carried in (and so a higher highest) does
    // not rank a later game first, nor do two games in the same second
    // change places.
    record::GameRecord carried = game(record::End::TimeUp, 3900, 3900, 6);
    carried.carried = 300;
    const auto tied = bestTen({game(record::End::TimeUp, 3600, 3600, 9), carried, game(record::End::TimeUp, 3600, 3600, 5),
                               game(record::End::TimeUp, 3600, 3600, 5)});
    ASSERT_EQ(tied.size(), 4u);
    EXPECT_EQ(tied[0].index, 2u);
    EXPECT_EQ(tied[1].index, 3u);
    EXPECT_EQ(tied[2].index, 1u);
    EXPECT_EQ(tied[3].index, 0u);
}

// What a flipped bit in a value can make of a sound game, and the games the
// rules really make at their edges.
TEST(Stats, AGameAddsUpOnlyAsTheRulesCouldMakeIt)
{
    record::GameRecord sound;
    sound.end = record::End::TimeUp;
    sound.ticks = 60;
    sound.level = 29;
    sound.hits = {250, std::nullopt, 310};
    sound.cells = {1, 5, 9};
    sound.rings = 1;
    sound.missed = 10;
    sound.carried = 200;
    sound.score = 200; // 200 + 3·100 − 300
    sound.highest = 400;
    ASSERT_TRUE(addsUp(sound));

    struct Case {
        const char* what;
        void (*change)(record::GameRecord&);
        bool addsUp;
    };
    const Case cases[] = {
        {"kept before cells were", [](record::GameRecord& g) { g.cells.assign(3, std::nullopt); }, true},
        {"a strike before the first tick", [](record::GameRecord& g) { g.ticks = 2, g.level = 1, g.rings = 0, g.missed = 0, g.score = 500; }, true},
        {"hits at the ceiling win less", [](record::GameRecord& g) { g.carried = 32700, g.score = 32767 - 300 + 100; }, true},
        {"a game over below zero", [](record::GameRecord& g) { g.end = record::End::GameOver, g.carried = 0, g.rings = 2, g.score = -300; }, true},
        {"a score a hit too high", [](record::GameRecord& g) { g.score += 100; }, false},
        {"a score one point off", [](record::GameRecord& g) { g.score ^= 1; }, false},
        {"a ring more", [](record::GameRecord& g) { ++g.rings; }, false},
        {"carried too much", [](record::GameRecord& g) { g.carried += 64; }, false},
        {"an end no game has", [](record::GameRecord& g) { g.end.reset(); }, false},
        {"a cell off the board", [](record::GameRecord& g) { g.cells[1] = 10; }, false},
        {"cell zero", [](record::GameRecord& g) { g.cells[0] = 0; }, false},
        {"a cell short", [](record::GameRecord& g) { g.cells.pop_back(); }, false},
        {"a time below zero", [](record::GameRecord& g) { g.hits[0] = -250; }, false},
        {"an hour's time", [](record::GameRecord& g) { g.hits[0] = record::kLongestHitMs; }, true},
        {"a time no tick lasts", [](record::GameRecord& g) { g.hits[0] = 2147483646; }, false},
        {"more ticks than a game has", [](record::GameRecord& g) { g.ticks = 61; }, false},
        {"more strikes than ticks", [](record::GameRecord& g) { g.missed = 58; }, false},
        {"counts below zero", [](record::GameRecord& g) { g.missed = -1; }, false},
        {"a level past the last", [](record::GameRecord& g) { g.level = 31; }, false},
        {"a highest past the ceiling", [](record::GameRecord& g) { g.highest = 32768; }, false},
        {"more than the ceiling", [](record::GameRecord& g) { g.carried = 32700, g.score = 32800; }, false},
    };
    for (const Case& c : cases) {
        record::GameRecord g = sound;
        c.change(g);
        EXPECT_EQ(addsUp(g), c.addsUp) << c.what;
    }
}

TEST(Stats, SpreadProgressCellsRecentAndNewBests)
{
    EXPECT_EQ(spread({1, 2, 3}), std::nullopt);
    const auto s = spread({100, 400, 200, 300, 500}); // halves 100 200 | 400 500
    ASSERT_TRUE(s);
    EXPECT_EQ(s->q1, 150);
    EXPECT_EQ(s->median, 300);
    EXPECT_EQ(s->q3, 450);
    EXPECT_EQ(s->iqr(), 300);
    EXPECT_EQ(spread({100, 200, 300, 400})->iqr(), 200); // 150 and 350

    // Medians 300, none, 200, 400, 100, 500, 600: the running median takes
    // the last five games that have one.
    std::vector<record::GameRecord> games;
    for (const std::optional<int> m : {std::optional<int>(300), std::optional<int>(), std::optional<int>(200),
                                       std::optional<int>(400), std::optional<int>(100), std::optional<int>(500),
                                       std::optional<int>(600)}) {
        record::GameRecord g = game(record::End::TimeUp, 100, 100, 1);
        if (m)
            g.hits = {*m};
        games.push_back(g);
    }
    const auto p = progress(games);
    ASSERT_EQ(p.size(), 7u);
    EXPECT_EQ(p[0].medianMs, 300);
    EXPECT_EQ(p[0].runningMs, 300);
    EXPECT_EQ(p[1].medianMs, std::nullopt);
    EXPECT_EQ(p[1].runningMs, 300);
    EXPECT_EQ(p[2].runningMs, 250);
    EXPECT_EQ(p[5].runningMs, 300);   // 300 200 400 100 500
    EXPECT_EQ(p[6].runningMs, 400);   // 200 400 100 500 600
    EXPECT_EQ(p[6].score, 100);

    record::GameRecord a = game(record::End::Back, 0, 0, 1, {200, 300, std::nullopt, 900});
    a.cells = {1, 1, 5, std::nullopt}; // the last hit kept before cells were
    record::GameRecord b = game(record::End::TimeUp, 0, 0, 2, {250});
    b.cells = {9};
    const auto cells = cellTimes({a, b});
    EXPECT_EQ(cells[0].medianMs, 250);
    EXPECT_EQ(cells[0].hits, 2);
    EXPECT_EQ(cells[4].hits, 0); // a hit with no time
    EXPECT_EQ(cells[8].medianMs, 250);
    EXPECT_EQ(cells[1].medianMs, std::nullopt);

    EXPECT_EQ(recent(games, 3), (std::vector<std::size_t>{6, 5, 4}));
    EXPECT_EQ(recent({}, 20), std::vector<std::size_t>{});

    // Scores won: 500 (first, nothing to beat), 400, 600 (best), an unfinished
    // 9000, 700 with 300 carried (400 won). Medians need five timed hits.
    const auto timed = [](int ms) { return std::vector<std::optional<int>>(5, ms); };
    std::vector<record::GameRecord> run = {game(record::End::TimeUp, 500, 500, 1, timed(300)), game(record::End::TimeUp, 400, 400, 2, timed(310)),
                                   game(record::End::TimeUp, 600, 600, 3, timed(250)), game(record::End::GameOver, 9000, 9000, 4),
                                   game(record::End::TimeUp, 700, 700, 5, {100})};
    run[4].carried = 300;
    const auto best = newBests(run);
    ASSERT_EQ(best.size(), 5u);
    EXPECT_FALSE(best[0].any());
    EXPECT_FALSE(best[1].any());
    EXPECT_TRUE(best[2].score);
    EXPECT_TRUE(best[2].median);
    EXPECT_FALSE(best[3].any());
    EXPECT_FALSE(best[4].any()); // 400 won; one timed hit is too few for a median
}

TEST(Stats, Totals)
{
    const Totals none = totals({});
    EXPECT_EQ(none.games, 0);
    EXPECT_EQ(none.bestMs, std::nullopt);
    const Totals t = totals({game(record::End::Back, 0, 0, 1, {250, std::nullopt}), game(record::End::TimeUp, 0, 0, 2, {180, 400})});
    EXPECT_EQ(t.games, 2);
    EXPECT_EQ(t.hits, 4);
    EXPECT_EQ(t.bestMs, 180);
    EXPECT_EQ(t.medianMs, 250.0);
    // A guess counts among the times, never as the fastest reaction.
    const Totals guessed = totals({game(record::End::Back, 0, 0, 1, {0, 99, 100, 300})});
    EXPECT_EQ(guessed.bestMs, 100);
    EXPECT_EQ(guessed.timed, 4);
    EXPECT_FALSE(totals({game(record::End::Back, 0, 0, 1, {40})}).bestMs) << "only guesses: no fastest reaction";
}

} // namespace
} // namespace luokapo::stats
