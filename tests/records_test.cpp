// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The records' pure parts: the statistics the records window shows, and the
// bookkeeping of a game's record from what the controller reports.

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "record/names.h"
#include "recording/tracker.h"
#include "stats/course.h"
#include "stats/stats.h"

namespace luokapo::records {
namespace {

using namespace std::chrono_literals;

TEST(Stats, MedianBinsAndNames)
{
    EXPECT_EQ(median({}), std::nullopt);
    EXPECT_EQ(median({300}), 300.0);
    EXPECT_EQ(median({400, 200, 300}), 300.0);
    EXPECT_EQ(median({400, 200, 300, 100}), 250.0);

    // [0, 20) [20, 40) … up to the bin of the largest time.
    EXPECT_EQ(bins({0, 19, 20, 39, 40, 101}), (std::vector<int>{2, 2, 1, 0, 0, 1}));
    EXPECT_TRUE(bins({}).empty());

    for (End e : {End::TimeUp, End::GameOver, End::Back, End::Restart, End::Start, End::Exit, End::Interrupted})
        EXPECT_EQ(named<End>(nameOf(e)), e);
    EXPECT_STREQ(nameOf(End::TimeUp), "time-up");
    EXPECT_STREQ(nameOf(End::GameOver), "game-over");
    EXPECT_EQ(named<End>("later"), std::nullopt);
    EXPECT_EQ(isoUtc(0), "1970-01-01T00:00:00Z");
    EXPECT_EQ(isoUtc(1797194236), "2026-12-13T20:37:16Z");
}

GameRecord game(End end, int score, int highest, std::int64_t began, std::vector<std::optional<int>> hits = {})
{
    GameRecord g;
    g.end = end;
    g.score = score;
    g.highest = highest;
    g.began = began;
    g.hits = std::move(hits);
    return g;
}

TEST(Stats, BestTenRanksOnlyCompletedGames)
{
    std::vector<GameRecord> games;
    for (int i = 0; i < 12; ++i)
        games.push_back(game(End::TimeUp, 100 * i, 100 * i, 1000 + i, {200 + i, 300, std::nullopt}));
    games.push_back(game(End::GameOver, 5000, 5000, 1)); // not completed
    games.push_back(game(End::Exit, 5000, 5000, 2));
    games.push_back(game(End::TimeUp, 1100, 1200, 4)); // ties 1100, a higher highest but later: second
    games.push_back(game(End::TimeUp, 1100, 1100, 3)); // ties 1100, the earliest: first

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
    GameRecord chained = game(End::TimeUp, 900, 900, 2);
    chained.carried = 600; // 300 won here
    const auto ten = bestTen({game(End::TimeUp, 400, 400, 1), chained});
    ASSERT_EQ(ten.size(), 2u);
    EXPECT_EQ(ten[0].game.score, 400);
    EXPECT_EQ(ten[0].index, 0u);
    EXPECT_EQ(ten[1].game.score, 900); // shown as the player saw it
    EXPECT_EQ(ten[1].index, 1u);

    // Equal points won: a score carried in (and so a higher highest) does
    // not rank a later game first, nor do two games in the same second
    // change places.
    GameRecord carried = game(End::TimeUp, 3900, 3900, 6);
    carried.carried = 300;
    const auto tied = bestTen({game(End::TimeUp, 3600, 3600, 9), carried, game(End::TimeUp, 3600, 3600, 5),
                               game(End::TimeUp, 3600, 3600, 5)});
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
    GameRecord sound;
    sound.end = End::TimeUp;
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
        void (*change)(GameRecord&);
        bool addsUp;
    };
    const Case cases[] = {
        {"kept before cells were", [](GameRecord& g) { g.cells.assign(3, std::nullopt); }, true},
        {"a strike before the first tick", [](GameRecord& g) { g.ticks = 2, g.level = 1, g.rings = 0, g.missed = 0, g.score = 500; }, true},
        {"hits at the ceiling win less", [](GameRecord& g) { g.carried = 32700, g.score = 32767 - 300 + 100; }, true},
        {"a game over below zero", [](GameRecord& g) { g.end = End::GameOver, g.carried = 0, g.rings = 2, g.score = -300; }, true},
        {"a score a hit too high", [](GameRecord& g) { g.score += 100; }, false},
        {"a score one point off", [](GameRecord& g) { g.score ^= 1; }, false},
        {"a ring more", [](GameRecord& g) { ++g.rings; }, false},
        {"carried too much", [](GameRecord& g) { g.carried += 64; }, false},
        {"an end no game has", [](GameRecord& g) { g.end.reset(); }, false},
        {"a cell off the board", [](GameRecord& g) { g.cells[1] = 10; }, false},
        {"cell zero", [](GameRecord& g) { g.cells[0] = 0; }, false},
        {"a cell short", [](GameRecord& g) { g.cells.pop_back(); }, false},
        {"a time below zero", [](GameRecord& g) { g.hits[0] = -250; }, false},
        {"more ticks than a game has", [](GameRecord& g) { g.ticks = 61; }, false},
        {"more strikes than ticks", [](GameRecord& g) { g.missed = 58; }, false},
        {"counts below zero", [](GameRecord& g) { g.missed = -1; }, false},
        {"a level past the last", [](GameRecord& g) { g.level = 31; }, false},
        {"a highest past the ceiling", [](GameRecord& g) { g.highest = 32768; }, false},
        {"more than the ceiling", [](GameRecord& g) { g.carried = 32700, g.score = 32800; }, false},
    };
    for (const Case& c : cases) {
        GameRecord g = sound;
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
    std::vector<GameRecord> games;
    for (const std::optional<int> m : {std::optional<int>(300), std::optional<int>(), std::optional<int>(200),
                                       std::optional<int>(400), std::optional<int>(100), std::optional<int>(500),
                                       std::optional<int>(600)}) {
        GameRecord g = game(End::TimeUp, 100, 100, 1);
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

    GameRecord a = game(End::Back, 0, 0, 1, {200, 300, std::nullopt, 900});
    a.cells = {1, 1, 5, std::nullopt}; // the last hit kept before cells were
    GameRecord b = game(End::TimeUp, 0, 0, 2, {250});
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
    std::vector<GameRecord> run = {game(End::TimeUp, 500, 500, 1, timed(300)), game(End::TimeUp, 400, 400, 2, timed(310)),
                                   game(End::TimeUp, 600, 600, 3, timed(250)), game(End::GameOver, 9000, 9000, 4),
                                   game(End::TimeUp, 700, 700, 5, {100})};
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
    const Totals t = totals({game(End::Back, 0, 0, 1, {250, std::nullopt}), game(End::TimeUp, 0, 0, 2, {180, 400})});
    EXPECT_EQ(t.games, 2);
    EXPECT_EQ(t.hits, 4);
    EXPECT_EQ(t.bestMs, 180);
    EXPECT_EQ(t.medianMs, 250.0);
}

// A game's course for its page: what became of each tick, the stretches the
// clock stood still, and the figures, guesses apart.
TEST(Course, EachTicksFateTheStillStretchesAndTheFigures)
{
    const auto ev = [](Event::Kind kind, int at, int cell = 0, bool ball = false) {
        Event e = Event::of(kind);
        e.atMs = at;
        e.cell = cell;
        e.ball = ball;
        e.interval = 2000 - at / 100;
        return e;
    };
    using K = Event::Kind;
    GameRecord g;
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
    EXPECT_EQ(f.fastestMs, 80);
    EXPECT_EQ(f.slowestMs, 312);
    EXPECT_EQ(f.medianMs, 250.0);

    GameRecord old = g; // kept before events were
    old.events.clear();
    EXPECT_TRUE(course(old).ticks.empty());
    EXPECT_EQ(figures(old).ballsShown, std::nullopt);
    EXPECT_EQ(figures(old).ringsShown, std::nullopt);
    EXPECT_EQ(figures(old).guesses, 1);
}

// --------------------------------------------------------------- tracker --

class Saved final : public Sink {
public:
    void save(std::uint64_t game, const GameRecord& r) override { saves.push_back({game, r}); }
    std::vector<std::pair<std::uint64_t, GameRecord>> saves;
};

class Tracking : public ::testing::Test {
protected:
    Tracker::Instant at(int ms) const { return t0 + std::chrono::milliseconds(ms); }
    Tracker::Press press(int ms, PressTime how = PressTime::WindowSystem) const { return {at(ms), how}; }
    const GameRecord& last() const { return saved.saves.back().second; }
    // The game as the rules left it after a step: its counters.
    static game::Game counters(int score = 0, int highest = 0, int ticks = 0, int level = 0)
    {
        game::Game g;
        g.state.fen = static_cast<game::Int16>(score);
        g.state.tfen = static_cast<game::Int16>(highest);
        g.state.shijian = static_cast<game::Int16>(ticks);
        g.state.k = static_cast<game::Int16>(level);
        return g;
    }
    // What the rules told of a tick that lit a ball or a ring, and of a
    // strike on a cell (0–8) that hit a ball or struck a ring.
    static game::Happened lit(bool ball) { return {.lit = game::Happened::Lit{4, ball}}; }
    static game::Happened strikeOf(bool hit, int cell)
    {
        game::Happened h;
        h.struck = hit ? game::Happened::Struck::Ball : game::Happened::Struck::Ring;
        h.cell = cell;
        return h;
    }

    Saved saved;
    Tracker tracker{saved};
    Tracker::Instant t0 = Tracker::Instant{} + 1h;
};

TEST_F(Tracking, TheCourseRunsOnTheGamesOwnClock)
{
    Event opening = Event::beginning(Event::Began::Start);
    opening.score = 300;
    tracker.begin(100, opening, at(1000));
    tracker.note(Event::of(Event::Kind::Tick), at(3000));
    tracker.ticked(counters(300, 300, 1, 0), lit(true), 102);
    tracker.ballShown(at(3016), Onset::Presented);
    tracker.ballShown(at(3033), Onset::Presented); // shown again: only the first counts
    tracker.note(Event::pressed(PressTime::WindowSystem), at(3300));
    tracker.struck(counters(400, 300, 1, 0), strikeOf(true, 4), press(3300), 103);
    EXPECT_EQ(last().carried, 300);
    std::vector<std::pair<Event::Kind, int>> seen;
    for (const Event& e : last().events)
        seen.emplace_back(e.kind, e.atMs);
    EXPECT_EQ(seen, (std::vector<std::pair<Event::Kind, int>>{
                        {Event::Kind::Begin, 0}, {Event::Kind::Tick, 2000}, {Event::Kind::Shown, 2016},
                        {Event::Kind::Press, 2300}}));
    EXPECT_EQ(last().events[2].onset, Onset::Presented);
    EXPECT_EQ(last().hits, (std::vector<std::optional<int>>{284}));
    tracker.end(End::Exit, counters(400, 300, 1, 0), 104);
    tracker.note(Event::of(Event::Kind::Tick), at(9000));
    EXPECT_EQ(last().events.size(), 4u) << "nothing joins a game that has ended";
}

TEST_F(Tracking, AGameWithoutATickOrAStrikeLeavesNoRecord)
{
    tracker.begin(100);
    tracker.end(End::Back, counters(), 101);
    tracker.struck(counters(), strikeOf(true, 4), press(0), 102); // no game open: the controller opens one first
    EXPECT_TRUE(saved.saves.empty());
    EXPECT_FALSE(tracker.inGame());
}

// A start keeps the lit cell enabled, a restart keeps it lit: a strike on it
// before the first tick changes the new game's score, so it is in its record
// (untimed: the ball was lit before the game began), even with no tick after.
TEST_F(Tracking, AStrikeBeforeTheFirstTickIsTheNewGames)
{
    tracker.begin(100, 600); // a start with 600 carried in
    tracker.ballShown(at(0), Onset::Server);
    tracker.struck(counters(700, 600, 0, 0), strikeOf(true, 2), press(100), 101);
    tracker.end(End::Restart, counters(700, 600, 0, 0), 102);
    ASSERT_EQ(saved.saves.size(), 2u);
    const GameRecord& a = last();
    EXPECT_EQ(a.carried, 600);
    EXPECT_EQ(a.won(), 100);
    EXPECT_EQ(a.hits, (std::vector<std::optional<int>>{std::nullopt}));
    EXPECT_EQ(a.cells, (std::vector<std::optional<int>>{3}));
    EXPECT_EQ(a.ticks, 0);
    EXPECT_EQ(a.end, End::Restart);

    tracker.begin(103); // a restart: nothing carried
    tracker.struck(counters(-300, 0, 0, 0), strikeOf(false, 7), std::nullopt, 104);
    tracker.end(End::GameOver, counters(0, 0, 0, 0), 104);
    EXPECT_EQ(last().rings, 1);
    EXPECT_EQ(last().carried, 0);
    EXPECT_EQ(last().end, End::GameOver);
    EXPECT_TRUE(last().hits.empty());
}

TEST_F(Tracking, HitsRingsAndUnhitBallsAreCounted)
{
    tracker.begin(100);
    tracker.ticked(counters(0, 0, 1, 0), lit(true), 101); // a ball, shown at 0, pressed at 312
    tracker.ballShown(at(0), Onset::Server);
    tracker.struck(counters(100, 0, 1, 0), strikeOf(true, 4), press(312), 101);
    tracker.ticked(counters(100, 100, 2, 1), lit(true), 102); // a ball left unhit: replaced
    tracker.ballShown(at(2000), Onset::Server);
    tracker.ticked(counters(100, 100, 3, 1), lit(false), 103); // a ring, struck
    tracker.struck(counters(-200, 100, 3, 1), strikeOf(false, 4), std::nullopt, 103);
    tracker.end(End::GameOver, counters(-200, 100, 3, 1), 104);

    const GameRecord& r = last();
    EXPECT_EQ(r.began, 100);
    EXPECT_EQ(r.ended, 104);
    EXPECT_EQ(r.end, End::GameOver);
    EXPECT_EQ(r.hits, (std::vector<std::optional<int>>{312}));
    EXPECT_EQ(r.rings, 1);
    EXPECT_EQ(r.missed, 1);
    EXPECT_EQ(r.score, -200);
    EXPECT_EQ(r.highest, 100);
    EXPECT_EQ(r.ticks, 3);
    EXPECT_EQ(r.level, 1);
    // The game's row is saved at its first tick, open, and then kept up.
    EXPECT_EQ(saved.saves.front().second.end, std::nullopt);
    for (const auto& [game, rec] : saved.saves)
        EXPECT_EQ(game, saved.saves.front().first);
}

// When a hit has a reaction time, and when it has none.
TEST_F(Tracking, ReactionTimes)
{
    struct Case {
        const char* what;
        bool shown;
        bool pause;
        std::optional<int> pressMs;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"shown, then pressed", true, false, 287, 287},
        {"pressed on the very millisecond", true, false, 0, 0},
        {"lit across a pause", true, true, 900, std::nullopt},
        {"struck, and never shown", false, false, 50, std::nullopt},
        {"no mouse press (assistive technology)", true, false, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        Saved s;
        Tracker t(s);
        t.begin(1);
        t.ticked(counters(), lit(true), 1);
        if (c.shown)
            t.ballShown(at(0), Onset::Server);
        if (c.pause)
            t.paused();
        std::optional<Tracker::Press> p;
        if (c.pressMs)
            p = press(*c.pressMs);
        t.struck(counters(100, 0, 1, 0), strikeOf(true, 4), p, 1);
        ASSERT_EQ(s.saves.back().second.hits.size(), 1u) << c.what;
        EXPECT_EQ(s.saves.back().second.hits[0], c.expected) << c.what;
    }
}

TEST_F(Tracking, ABallShownOnlyOnceCountsFromItsFirstShowing)
{
    tracker.begin(1);
    tracker.ticked(counters(), lit(true), 1);
    EXPECT_TRUE(tracker.awaitingShow());
    tracker.ballShown(at(10), Onset::Server);
    EXPECT_FALSE(tracker.awaitingShow());
    tracker.ballShown(at(500), Onset::Server); // a later repaint does not move it
    tracker.struck(counters(), strikeOf(true, 4), press(210), 1);
    EXPECT_EQ(last().hits[0], 200);
}

// The window system may tell of a ball's onset only after the press that
// hit it has been handled: the hit gets its time then, unless the onset came
// after the press, or the next tick came first.
TEST_F(Tracking, AnOnsetToldAfterTheStrikeStillTimesTheHit)
{
    tracker.begin(1);
    tracker.ticked(counters(), lit(true), 1);
    tracker.struck(counters(100, 100, 1, 0), strikeOf(true, 4), press(180), 1);
    EXPECT_EQ(last().hits[0], std::nullopt);
    tracker.ballShown(at(30), Onset::Presented);
    EXPECT_EQ(last().hits[0], 150);

    tracker.ticked(counters(100, 100, 2, 0), lit(true), 2);
    tracker.struck(counters(200, 200, 2, 0), strikeOf(true, 4), press(2100), 2);
    tracker.ballShown(at(2150), Onset::Presented); // on the screen only after the press
    tracker.ticked(counters(200, 200, 3, 0), lit(true), 3);
    tracker.struck(counters(300, 300, 3, 0), strikeOf(true, 4), press(4100), 3);
    tracker.ticked(counters(300, 300, 4, 0), lit(false), 4); // the next tick came first
    tracker.ballShown(at(4000), Onset::Presented);
    EXPECT_EQ(last().hits, (std::vector<std::optional<int>>{150, std::nullopt, std::nullopt}));
}

// A game keeps the least exact way any of its onsets was taken, and whether
// every timed press carried the window system's stamp.
TEST_F(Tracking, HowTheTimesWereTaken)
{
    tracker.begin(1);
    tracker.ticked(counters(), lit(true), 1);
    tracker.end(End::Back, counters(), 2);
    EXPECT_EQ(last().onset, Onset::Delivered); // no ball ever shown
    EXPECT_EQ(last().press, std::nullopt);

    tracker.begin(3);
    tracker.ticked(counters(), lit(true), 3);
    tracker.ballShown(at(0), Onset::Server);
    tracker.struck(counters(100, 100, 1, 0), strikeOf(true, 4), press(200), 3);
    EXPECT_EQ(last().onset, Onset::Server);
    EXPECT_EQ(last().press, PressTime::WindowSystem);
    tracker.ticked(counters(100, 100, 2, 0), lit(true), 4);
    tracker.ballShown(at(2000), Onset::Composited);
    tracker.struck(counters(200, 200, 2, 0), strikeOf(true, 4), press(2300, PressTime::Delivered), 4);
    tracker.ticked(counters(200, 200, 3, 0), lit(true), 5);
    tracker.ballShown(at(4000), Onset::Server);
    EXPECT_EQ(last().onset, Onset::Composited);
    EXPECT_EQ(last().press, PressTime::Delivered);
}

TEST_F(Tracking, ANewGameEndsTheOpenOne)
{
    tracker.begin(1);
    tracker.ticked(counters(), lit(true), 2);
    tracker.end(End::Restart, counters(0, 0, 1, 0), 3);
    tracker.begin(3);
    tracker.ticked(counters(), lit(false), 4);
    tracker.end(End::TimeUp, counters(0, 0, 60, 29), 5);
    ASSERT_GE(saved.saves.size(), 2u);
    const auto first = saved.saves.front().first;
    const auto& [second, r] = saved.saves.back();
    EXPECT_NE(first, second);
    EXPECT_EQ(r.end, End::TimeUp);
    EXPECT_EQ(r.missed, 0);
    // The first game's last save: ended by the restart, its ball left unhit.
    std::optional<GameRecord> firstLast;
    for (const auto& [g, rec] : saved.saves)
        if (g == first)
            firstLast = rec;
    ASSERT_TRUE(firstLast.has_value());
    EXPECT_EQ(firstLast->end, End::Restart);
    EXPECT_EQ(firstLast->missed, 1);
}

} // namespace
} // namespace luokapo::records
