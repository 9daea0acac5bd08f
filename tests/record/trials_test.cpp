// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// What a trial is, at a game's edges: the cell that ran the time out is
// none, the last cell of a game ended any other way is one, and a strike
// before the first tick is one of its own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/trials.h"
#include "stats/measures.h"

namespace luokapo::record {
namespace {

using K = Event::Kind;

// A course written as letters: B/R a tick lighting a ball/ring, h/s a strike
// of a ball/ring, p a pause, and the end it closes with (none: a kill).
std::vector<Event> course(const std::string& steps, std::optional<End> end)
{
    std::vector<Event> c{Event::beginning(Event::Began::Start)};
    int cell = 0;
    for (const char step : steps) {
        Event e = Event::of(K::Tick);
        if (step == 'h' || step == 's')
            e = Event::pressed(std::nullopt);
        else if (step == 'p')
            e = Event::stop(Event::By::Button);
        e.ball = step == 'B' || step == 'h';
        e.cell = step == 'B' || step == 'R' ? cell++ % 9 : cell % 9;
        c.push_back(e);
    }
    if (end)
        c.push_back(Event::ended(*end));
    return c;
}

TEST(Trials, AtTheEdgesOfAGame)
{
    struct Case {
        const char* what;
        std::string steps;
        std::optional<End> end;
        std::vector<int> ticks; // the trials' ticks, in order
        TrialCount count;
    };
    const Case cases[] = {
        {"the time runs out on a ball: that cell is no trial", "RhBRB", End::TimeUp, {1, 2, 3}, {1, 2}},
        {"the time runs out on a ring: that cell is no trial", "RhBRR", End::TimeUp, {1, 2, 3}, {1, 2}},
        {"返回 with a ball lit: it was answerable until then", "RBRB", End::Back, {1, 2, 3, 4}, {2, 2}},
        {"重来 with a ring lit", "BR", End::Restart, {1, 2}, {1, 1}},
        {"a game over on a ring struck", "BsRs", End::GameOver, {1, 2}, {1, 1}},
        {"killed with a ball lit: no end, the ball a trial", "RRB", std::nullopt, {1, 2, 3}, {1, 2}},
        {"a ball the game before left, hit before the first tick", "hRB", End::Back, {0, 1, 2}, {2, 1}},
        {"a ring the game before left, struck before the first tick", "sB", End::TimeUp, {0}, {0, 1}},
        {"a strike and a pause before any tick, then nothing", "ps", End::Back, {0}, {0, 1}},
        {"a game that lit nothing", "", End::Back, {}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Event> events = course(c.steps, c.end);
        std::vector<int> ticks;
        for (const Trial& t : trialsOf(events)) {
            ticks.push_back(t.tick);
            EXPECT_EQ(events[t.event].ball, t.ball);
            EXPECT_EQ(events[t.event].cell, t.cell);
            EXPECT_EQ(events[t.event].kind, t.tick == 0 ? K::Press : K::Tick);
        }
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(countOf(events), c.count);
    }
}

// The figures of a game are its trials': the ball that came with the time-up
// box is no ball shown, so a game ending on a ball has the hit rate of the
// same game ending on a ring. A game whose course was never kept counts by
// its figures; one read without its course, by the count its row keeps.
TEST(Trials, TheMeasuresCountThemAlone)
{
    GameRecord onBall, onRing;
    onBall.hits = onRing.hits = {300};
    onBall.missed = 2; // the ball let go and the 60th's
    onRing.missed = 1;
    onBall.ticks = onRing.ticks = 4;
    onBall.events = course("BhRBB", End::TimeUp);
    onRing.events = course("BhRBR", End::TimeUp);
    const stats::Measures a = stats::measuresOf(onBall), b = stats::measuresOf(onRing);
    EXPECT_EQ(a.ballsShown, 2);
    EXPECT_EQ(a.ringsShown, 1);
    EXPECT_EQ(a.ballsLetGo, 1);
    EXPECT_EQ(a.hitRate(), b.hitRate());
    EXPECT_EQ(a.hitRate(), 0.5);
    EXPECT_EQ(a.ringsShown, b.ringsShown);

    GameRecord read = onBall;
    read.events.clear();
    read.trials.value = TrialCount{2, 1};
    EXPECT_EQ(stats::measuresOf(read).hitRate(), 0.5);
    read.trials.value.reset(); // kept before courses were: hits and balls let go
    EXPECT_EQ(stats::measuresOf(read).ballsShown, 3);
    EXPECT_EQ(stats::measuresOf(read).ringsShown, 1);
}

} // namespace
} // namespace luokapo::record
