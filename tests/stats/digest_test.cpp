// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The records window's digest of a history, kept up a game at a time, says
// what the functions over every game say: for histories of every shape
// (ties, scores carried in, untimed hits, cells unknown, one game, none).

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <random>

#include "stats/digest.h"
#include "wholestats.h"

namespace luokapo::stats {
namespace {

// The seed fixes every game, so a failure repeats under the same seed. All draws come from one
// generator, so adding or reordering a draw changes everything drawn after it.
std::vector<record::GameRecord> history(unsigned seed, int games)
{
    std::mt19937 gen(seed);
    std::vector<record::GameRecord> out;
    for (int i = 0; i < games; ++i) {
        record::GameRecord g;
        // One game in four or so falls back to the same base second, so the list isn't in order of
        // time begun; game 7 may begin at the base, before game 6 at base + 600.
        g.began = 1797000000 + (gen() % 4 == 0 ? 0 : i * 100); // ties on the time begun too
        g.end = gen() % 3 ? record::End::TimeUp : record::End::Back;
        const int hits = static_cast<int>(gen() % 12);
        for (int h = 0; h < hits; ++h) {
            g.hits.push_back(gen() % 7 ? std::optional<int>(150 + static_cast<int>(gen() % 400)) : std::nullopt);
            // A cell goes in with each hit, known or not, which keeps the two lists the same
            // length.
            g.cells.push_back(gen() % 9 ? std::optional<int>(1 + static_cast<int>(gen() % 9)) : std::nullopt);
        }
        g.carried = gen() % 4 ? 0 : 300;
        g.rings = static_cast<int>(gen() % 2);
        // Three hits with 300 carried and a ring struck give 300 + 300 - 300 = 300. No hits,
        // nothing carried and a ring give -300, which is why the highest is held at zero below.
        g.score = g.carried + 100 * hits - 300 * g.rings;
        g.highest = std::max(g.score, 0);
        // Ids start at 1, so an id never equals its game's index and a mix-up of the two shows.
        g.id.value = i + 1;
        out.push_back(g);
    }
    return out;
}

// The digest marks a missing median with NaN, which equals nothing, itself included, so absence
// needs its own check. Exact equality holds for present values: medians of whole milliseconds, and
// medians of those, end in halves or quarters, which a float stores exactly.
bool same(float digest, const std::optional<double>& reference)
{
    return reference ? static_cast<double>(digest) == *reference : std::isnan(digest);
}

// Where on the stream every run draws each game began: the ticks its own
// run had played before it, two copies of the game interleaving their
// games; a game with no tick, or from no run, is on no board.
TEST(Digest, PlacesEachGameOnTheBoardItsRunHadReached)
{
    struct G {
        std::int64_t pid;
        int ticks;
        int score;
    };
    const G games[] = {{7, 10, 500}, {8, 60, 900}, {7, 0, 0}, {7, 20, 700}, {8, 5, 100}, {0, 9, 300}, {9, 3, 800}, {7, 4, 200}};
    Digest d;
    for (const G& g : games) {
        record::GameRecord r;
        r.end = record::End::Back;
        r.ticks = g.ticks;
        r.score = g.score;
        r.id.ownerPid = g.pid;
        // The start follows from the pid, so games with the same pid share both halves of their
        // owner and count as one run.
        r.id.ownerStart = 1000 + g.pid;
        d.add(r);
    }
    // Run 7 plays 10, 0, 20 and 4 ticks, so its games begin at 0, nowhere, 10 and 30. Run 8's
    // second game begins at 60, after its first. Pid 0 stands for no run.
    const std::optional<std::uint32_t> boards[] = {0, 0, std::nullopt, 10, 60, std::nullopt, 0, 30};
    for (std::size_t i = 0; i < std::size(games); ++i)
        EXPECT_EQ(d.boardOf(i), boards[i]) << i;
    // Board 0, best first: the 900, the 800, the 500.
    EXPECT_EQ(d.onBoard(0, 10), (std::vector<std::size_t>{1, 6, 0}));
    EXPECT_EQ(d.onBoard(0, 2), (std::vector<std::size_t>{1, 6}));
    EXPECT_TRUE(d.onBoard(5, 10).empty());
}

TEST(Digest, SaysWhatTheFiguresOverEveryGameSay)
{
    // The first pair is spelled out because the type of the whole braced list is deduced from it.
    // The sizes run from an empty history to ones well past the ten best and twenty recent rows.
    for (const auto& [seed, games] : {std::pair{1u, 0}, {2u, 1}, {3u, 7}, {4u, 60}, {5u, 400}}) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(games) + " games");
        const std::vector<record::GameRecord> all = history(seed, games);
        Digest d;
        for (const record::GameRecord& g : all)
            d.add(g);
        ASSERT_EQ(d.size(), all.size());

        // Every timed hit in one flat list, the reference for the bins, the spread and the lapse
        // and guess counts.
        std::vector<int> times;
        for (const record::GameRecord& g : all)
            for (const int t : timesOf(g))
                times.push_back(t);
        const Totals t = totals(all), dt = d.totals();
        EXPECT_EQ(dt.games, t.games);
        EXPECT_EQ(dt.hits, t.hits);
        EXPECT_EQ(dt.timed, t.timed);
        EXPECT_EQ(dt.bestMs, t.bestMs);
        EXPECT_EQ(dt.medianMs, t.medianMs);
        EXPECT_EQ(d.times().bins(20), bins(times, 20));
        // The reaction test's counts, game by game against all at once.
        std::int64_t balls = 0, rings = 0, lapses = 0, guesses = 0;
        for (const record::GameRecord& g : all) {
            const Measures m = measuresOf(g);
            balls += m.ballsShown;
            rings += m.ringsShown;
            lapses += m.lapses;
            guesses += m.guesses;
        }
        EXPECT_EQ(d.measures().ballsShown, balls);
        EXPECT_EQ(d.measures().ringsShown, rings);
        EXPECT_EQ(d.measures().lapses, lapses);
        EXPECT_EQ(d.measures().guesses, guesses);
        // No time can be both a lapse and a guess, so the two counts must add up to the times
        // outside the edges.
        EXPECT_EQ(d.measures().lapses + d.measures().guesses,
                  std::count_if(times.begin(), times.end(), [](int t) { return t >= kLapseMs || t < kGuessMs; }));
        const auto s = spread(times), ds = d.times().spread();
        // Too few times give no spread. Both sides must agree on that before either is
        // dereferenced.
        ASSERT_EQ(s.has_value(), ds.has_value());
        if (s) {
            EXPECT_EQ(ds->q1, s->q1);
            EXPECT_EQ(ds->median, s->median);
            EXPECT_EQ(ds->q3, s->q3);
        }
        const auto cells = cellTimes(all), dc = d.cellTimes();
        // Index c holds cell c + 1.
        for (std::size_t c = 0; c < 9; ++c) {
            EXPECT_EQ(dc[c].hits, cells[c].hits) << c;
            EXPECT_EQ(dc[c].medianMs, cells[c].medianMs) << c;
        }
        const auto points = progress(all);
        for (std::size_t i = 0; i < all.size(); ++i) {
            EXPECT_TRUE(same(d.points()[i].medianMs, points[i].medianMs)) << i;
            EXPECT_TRUE(same(d.points()[i].runningMs, points[i].runningMs)) << i;
            EXPECT_EQ(d.points()[i].score, points[i].score);
            EXPECT_EQ(d.idOf(i), all[i].id.value);
        }
        // Worked out over the whole history and indexed by game, so both the recent rows and the
        // ten best look up their flags here.
        const auto bests = newBests(all);
        const auto rows = recent(all, 20);
        const auto drows = d.recent();
        ASSERT_EQ(drows.size(), rows.size());
        for (std::size_t r = 0; r < rows.size(); ++r) {
            EXPECT_EQ(drows[r]->index, rows[r]);
            // Compares the whole record, so a row must hold its game unchanged.
            EXPECT_EQ(drows[r]->game, all[rows[r]]);
            EXPECT_EQ(drows[r]->best.score, bests[rows[r]].score);
            EXPECT_EQ(drows[r]->best.median, bests[rows[r]].median);
        }
        // Unfinished games don't rank, so a short history can give fewer than ten. Equal points
        // fall to the earlier beginning, then to list order, which the shared times in the history
        // exercise.
        const auto ten = bestTen(all);
        ASSERT_EQ(d.bestTen().size(), ten.size());
        for (std::size_t r = 0; r < ten.size(); ++r) {
            EXPECT_EQ(d.bestTen()[r].index, ten[r].index) << "rank " << ten[r].rank;
            EXPECT_EQ(d.bestTen()[r].medianMs, ten[r].medianMs);
            EXPECT_EQ(d.bestTen()[r].best.score, bests[ten[r].index].score);
            // A ranked game must still be held in full, however long ago it was added; the
            // assertion stops the test before a missing one is dereferenced.
            ASSERT_TRUE(d.kept(ten[r].index));
            EXPECT_EQ(d.kept(ten[r].index)->game, ten[r].game);
        }
        EXPECT_EQ(d.last() == nullptr, all.empty());
    }
}

} // namespace
} // namespace luokapo::stats
