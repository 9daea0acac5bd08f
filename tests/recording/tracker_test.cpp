// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The bookkeeping of a game's record from what the session reports: the
// course on the game's own clock, hits, rings and balls let go, reaction
// times from each ball's onset, and how they were taken.

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "recording/tracker.h"

namespace luokapo::recording {
namespace {

using namespace std::chrono_literals;

class Saved final : public Sink {
public:
    void save(std::uint64_t game, const record::GameRecord& r) override { saves.push_back({game, r}); }
    std::vector<std::pair<std::uint64_t, record::GameRecord>> saves;
};

class Tracking : public ::testing::Test {
protected:
    Tracker::Instant at(int ms) const { return t0 + std::chrono::milliseconds(ms); }
    Tracker::Press press(int ms, record::PressTime how = record::PressTime::WindowSystem) const { return {at(ms), how}; }
    const record::GameRecord& last() const { return saved.saves.back().second; }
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
    record::Event opening = record::Event::beginning(record::Event::Began::Start);
    opening.score = 300;
    tracker.begin(100, opening, at(1000));
    tracker.note(record::Event::of(record::Event::Kind::Tick), at(3000));
    tracker.ticked(counters(300, 300, 1, 0), lit(true), 102);
    tracker.shown(at(3016), record::Onset::Presented);
    tracker.shown(at(3033), record::Onset::Presented); // shown again: only the first counts
    tracker.note(record::Event::pressed(record::PressTime::WindowSystem), at(3300));
    tracker.struck(counters(400, 300, 1, 0), strikeOf(true, 4), press(3300), 103);
    EXPECT_EQ(last().carried, 300);
    std::vector<std::pair<record::Event::Kind, int>> seen;
    for (const record::Event& e : last().events)
        seen.emplace_back(e.kind, e.atMs);
    EXPECT_EQ(seen, (std::vector<std::pair<record::Event::Kind, int>>{
                        {record::Event::Kind::Begin, 0}, {record::Event::Kind::Tick, 2000}, {record::Event::Kind::Shown, 2016},
                        {record::Event::Kind::Press, 2300}}));
    EXPECT_EQ(last().events[2].onset, record::Onset::Presented);
    EXPECT_EQ(last().hits, (std::vector<std::optional<int>>{284}));
    tracker.end(record::End::Exit, counters(400, 300, 1, 0), 104);
    tracker.note(record::Event::of(record::Event::Kind::Tick), at(9000));
    EXPECT_EQ(last().events.size(), 4u) << "nothing joins a game that has ended";
}

// A ring comes on the screen in a frame of its own as a ball does, and its
// onset joins the course; the game's word for how its onsets were taken
// stays its balls', the onsets its reaction times are taken from.
TEST_F(Tracking, ARingsOnsetIsKeptAsABallsIs)
{
    tracker.begin(100, record::Event::beginning(record::Event::Began::Start), at(0));
    tracker.note(record::Event::of(record::Event::Kind::Tick), at(1000));
    tracker.ticked(counters(0, 0, 1, 0), lit(true), 101);
    tracker.shown(at(1016), record::Onset::Presented);
    tracker.note(record::Event::of(record::Event::Kind::Tick), at(2000));
    tracker.ticked(counters(0, 0, 2, 0), lit(false), 102);
    EXPECT_TRUE(tracker.awaitingShow());
    tracker.shown(at(2030), record::Onset::Delivered);
    EXPECT_FALSE(tracker.awaitingShow());
    tracker.note(record::Event::of(record::Event::Kind::Tick), at(3000));
    tracker.ticked(counters(0, 0, 3, 0), lit(false), 103);
    tracker.paused(); // a ring lit across a pause: its onset no longer tells
    EXPECT_FALSE(tracker.awaitingShow());
    tracker.shown(at(3500), record::Onset::Presented);
    tracker.end(record::End::Exit, counters(0, 0, 3, 0), 104);
    std::vector<std::pair<record::Event::Kind, int>> shown;
    for (const record::Event& e : last().events)
        if (e.kind == record::Event::Kind::Shown)
            shown.emplace_back(e.kind, e.atMs);
    EXPECT_EQ(shown, (std::vector<std::pair<record::Event::Kind, int>>{{record::Event::Kind::Shown, 1016},
                                                                        {record::Event::Kind::Shown, 2030}}));
    EXPECT_EQ(last().onset, record::Onset::Presented);
}

TEST_F(Tracking, AGameWithoutATickOrAStrikeLeavesNoRecord)
{
    tracker.begin(100);
    tracker.end(record::End::Back, counters(), 101);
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
    tracker.shown(at(0), record::Onset::Server);
    tracker.struck(counters(700, 600, 0, 0), strikeOf(true, 2), press(100), 101);
    tracker.end(record::End::Restart, counters(700, 600, 0, 0), 102);
    ASSERT_EQ(saved.saves.size(), 2u);
    const record::GameRecord& a = last();
    EXPECT_EQ(a.carried, 600);
    EXPECT_EQ(a.won(), 100);
    EXPECT_EQ(a.hits, (std::vector<std::optional<int>>{std::nullopt}));
    EXPECT_EQ(a.cells, (std::vector<std::optional<int>>{3}));
    EXPECT_EQ(a.ticks, 0);
    EXPECT_EQ(a.end, record::End::Restart);

    tracker.begin(103); // a restart: nothing carried
    tracker.struck(counters(-300, 0, 0, 0), strikeOf(false, 7), std::nullopt, 104);
    tracker.end(record::End::GameOver, counters(0, 0, 0, 0), 104);
    EXPECT_EQ(last().rings, 1);
    EXPECT_EQ(last().carried, 0);
    EXPECT_EQ(last().end, record::End::GameOver);
    EXPECT_TRUE(last().hits.empty());
}

TEST_F(Tracking, HitsRingsAndUnhitBallsAreCounted)
{
    tracker.begin(100);
    tracker.ticked(counters(0, 0, 1, 0), lit(true), 101); // a ball, shown at 0, pressed at 312
    tracker.shown(at(0), record::Onset::Server);
    tracker.struck(counters(100, 0, 1, 0), strikeOf(true, 4), press(312), 101);
    tracker.ticked(counters(100, 100, 2, 1), lit(true), 102); // a ball left unhit: replaced
    tracker.shown(at(2000), record::Onset::Server);
    tracker.ticked(counters(100, 100, 3, 1), lit(false), 103); // a ring, struck
    tracker.struck(counters(-200, 100, 3, 1), strikeOf(false, 4), std::nullopt, 103);
    tracker.end(record::End::GameOver, counters(-200, 100, 3, 1), 104);

    const record::GameRecord& r = last();
    EXPECT_EQ(r.began, 100);
    EXPECT_EQ(r.ended, 104);
    EXPECT_EQ(r.end, record::End::GameOver);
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
            t.shown(at(0), record::Onset::Server);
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
    tracker.shown(at(10), record::Onset::Server);
    EXPECT_FALSE(tracker.awaitingShow());
    tracker.shown(at(500), record::Onset::Server); // a later repaint does not move it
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
    tracker.shown(at(30), record::Onset::Presented);
    EXPECT_EQ(last().hits[0], 150);

    tracker.ticked(counters(100, 100, 2, 0), lit(true), 2);
    tracker.struck(counters(200, 200, 2, 0), strikeOf(true, 4), press(2100), 2);
    tracker.shown(at(2150), record::Onset::Presented); // on the screen only after the press
    tracker.ticked(counters(200, 200, 3, 0), lit(true), 3);
    tracker.struck(counters(300, 300, 3, 0), strikeOf(true, 4), press(4100), 3);
    tracker.ticked(counters(300, 300, 4, 0), lit(false), 4); // the next tick came first
    tracker.shown(at(4000), record::Onset::Presented);
    EXPECT_EQ(last().hits, (std::vector<std::optional<int>>{150, std::nullopt, std::nullopt}));
}

// A game keeps the least exact way any of its onsets was taken, and whether
// every timed press carried the window system's stamp.
TEST_F(Tracking, HowTheTimesWereTaken)
{
    tracker.begin(1);
    tracker.ticked(counters(), lit(true), 1);
    tracker.end(record::End::Back, counters(), 2);
    EXPECT_EQ(last().onset, record::Onset::Delivered); // no ball ever shown
    EXPECT_EQ(last().press, std::nullopt);

    tracker.begin(3);
    tracker.ticked(counters(), lit(true), 3);
    tracker.shown(at(0), record::Onset::Server);
    tracker.struck(counters(100, 100, 1, 0), strikeOf(true, 4), press(200), 3);
    EXPECT_EQ(last().onset, record::Onset::Server);
    EXPECT_EQ(last().press, record::PressTime::WindowSystem);
    tracker.ticked(counters(100, 100, 2, 0), lit(true), 4);
    tracker.shown(at(2000), record::Onset::Composited);
    tracker.struck(counters(200, 200, 2, 0), strikeOf(true, 4), press(2300, record::PressTime::Delivered), 4);
    tracker.ticked(counters(200, 200, 3, 0), lit(true), 5);
    tracker.shown(at(4000), record::Onset::Server);
    EXPECT_EQ(last().onset, record::Onset::Composited);
    EXPECT_EQ(last().press, record::PressTime::Delivered);
}

TEST_F(Tracking, ANewGameEndsTheOpenOne)
{
    tracker.begin(1);
    tracker.ticked(counters(), lit(true), 2);
    tracker.end(record::End::Restart, counters(0, 0, 1, 0), 3);
    tracker.begin(3);
    tracker.ticked(counters(), lit(false), 4);
    tracker.end(record::End::TimeUp, counters(0, 0, 60, 29), 5);
    ASSERT_GE(saved.saves.size(), 2u);
    const auto first = saved.saves.front().first;
    const auto& [second, r] = saved.saves.back();
    EXPECT_NE(first, second);
    EXPECT_EQ(r.end, record::End::TimeUp);
    EXPECT_EQ(r.missed, 0);
    // The first game's last save: ended by the restart, its ball left unhit.
    std::optional<record::GameRecord> firstLast;
    for (const auto& [g, rec] : saved.saves)
        if (g == first)
            firstLast = rec;
    ASSERT_TRUE(firstLast.has_value());
    EXPECT_EQ(firstLast->end, record::End::Restart);
    EXPECT_EQ(firstLast->missed, 1);
}

} // namespace
} // namespace luokapo::recording
