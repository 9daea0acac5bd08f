// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// A kept game played again by the rules: the record the course makes, where
// the rules would have made something else, and the driver script it becomes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "game/game.h"
#include "tools/madeup/madeup.h"
#include "replay/playback.h"
#include "replay/replay.h"
#include "replay/script.h"

namespace {

using luokapo::record::End;
using luokapo::record::Event;
using luokapo::record::GameRecord;
using luokapo::record::Onset;
using luokapo::record::PressTime;
using luokapo::replay::Replay;
using Kind = Event::Kind;
namespace game = luokapo::game;

// A draw that lights `cell` (0–8).
double at(int cell)
{
    // The middle of the cell's ninth of the range 0 to 1: cell 4 gives 0.5 and cell 8 about 0.944.
    // Staying off the borders keeps rounding to float from tipping a draw into the neighbouring
    // cell.
    return (cell + 0.5) / 9;
}

// The score is also the highest so far, so a score carried in starts both counters. The interval
// of 2000 is what the first tick's pace is worked out from: the courses below expect 1997 after
// it, then 1991, then 1982.
Event begin(int score, int litCell = 0, bool ball = false, Event::Began by = Event::Began::Start)
{
    Event e = Event::beginning(by);
    e.score = e.highest = score;
    e.cell = litCell;
    e.ball = ball;
    e.interval = 2000;
    return e;
}

// A tick as the rules make it from the game before it (recorded counters).
Event tick(double d1, int cell, bool ball, int interval, int score, int highest)
{
    // Nothing is worked out here: interval, score and highest must be what the rules would hold at
    // this tick, or the replay reports a mismatch. In these courses draws of 0.6 and 0.9 go with a
    // ball, draws of 0.1 to 0.3 with a ring.
    Event e = Event::of(Kind::Tick);
    e.draw1 = d1;
    e.draw2 = at(cell);
    e.cell = cell;
    e.ball = ball;
    e.interval = interval;
    e.score = score;
    e.highest = highest;
    return e;
}

// The score is the one after the strike, the highest still the one before it. The highest catches
// up at the next tick, so a first hit is written 100, 0 and the tick after it 100, 100.
Event press(int cell, bool hit, int score, int highest)
{
    Event e = Event::pressed(PressTime::WindowSystem);
    e.cell = cell;
    e.ball = hit;
    e.score = score;
    e.highest = highest;
    return e;
}

// Each case gives a course and the record that must come out of it. Cells in events count from 0
// but in the record from 1, so a hit on cell 1 is kept as 2. A ball still lit when the game ends
// counts as missed, as the last case shows; a ring costs 300, so 200 becomes -100.
TEST(Replay, TheRulesMakeTheRecordFromTheCourse)
{
    struct Case {
        const char* name;
        std::vector<Event> course;
        int score, highest, ticks, level, rings, missed, carried;
        std::vector<std::optional<int>> cells;
        std::optional<End> end;
    };
    const Case cases[] = {
        {"two hits, a ball let go, time to stop",
         {begin(0), tick(0.9, 1, true, 1997, 0, 0), press(1, true, 100, 0), tick(0.9, 4, true, 1991, 100, 100),
          tick(0.1, 8, false, 1982, 100, 100), Event::ended(End::Back)},
         100, 100, 3, 1, 0, 1, 0, {2}, End::Back},
        {"a score carried in, and the ball the game before left lit struck before the first tick",
         {begin(300, 4, true), press(4, true, 400, 300), tick(0.1, 0, false, 1997, 400, 400),
          Event::ended(End::Exit)},
         400, 400, 1, 0, 0, 0, 300, {5}, End::Exit},
        {"a ring struck at 200: game over",
         {begin(200, 0, false), tick(0.2, 6, false, 1997, 200, 200), press(6, false, -100, 200),
          Event::ended(End::GameOver)},
         -100, 200, 1, 0, 1, 0, 200, {}, End::GameOver},
        {"the clock stopped and went: the rules' pause command, nothing more",
         {begin(0), Event::stop(Event::By::Records), Event::go(Event::By::Button),
          tick(0.6, 2, true, 1997, 0, 0), Event::ended(End::Exit)},
         0, 0, 1, 0, 0, 1, 0, {}, End::Exit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Replay r(c.course);
        ASSERT_TRUE(r.playable());
        r.finish();
        EXPECT_FALSE(r.mismatch()) << "at event " << r.mismatch().value_or(0);
        const GameRecord& got = r.record();
        EXPECT_EQ(got.score, c.score);
        EXPECT_EQ(got.highest, c.highest);
        EXPECT_EQ(got.ticks, c.ticks);
        EXPECT_EQ(got.level, c.level);
        EXPECT_EQ(got.rings, c.rings);
        EXPECT_EQ(got.missed, c.missed);
        EXPECT_EQ(got.carried, c.carried);
        EXPECT_EQ(got.cells, c.cells);
        // Hits and cells run side by side, one entry in each for every ball struck; a ring struck
        // adds to neither.
        EXPECT_EQ(got.hits.size(), c.cells.size());
        EXPECT_EQ(got.end, c.end);
        EXPECT_EQ(r.game().state.fen, c.score) << "the board shows the score as it ended";
    }
}

TEST(Replay, WhereTheRulesDisagreeWithWhatWasKeptIsFound)
{
    // Events are counted from 0 with the beginning as event 0, so the two ticks are events 1 and 3
    // and the strike is event 2. The table of changes below relies on these places.
    std::vector<Event> course{begin(0), tick(0.9, 1, true, 1997, 0, 0), press(1, true, 100, 0),
                              tick(0.9, 3, true, 1991, 100, 100), Event::ended(End::Exit)};
    {
        Replay r(course);
        r.finish();
        // The untouched course must agree first; otherwise a mismatch found below could not be put
        // down to the change.
        EXPECT_FALSE(r.mismatch());
    }
    using W = Replay::Parting::What;
    const struct {
        const char* name;
        std::size_t event;
        void (*change)(Event&);
        int tick;
        W what;
        // Both values are plain ints whatever differs: a cell, a pace or a score as it stands, and
        // for a kind or a strike 1 for a ball and 0 for a ring. With the second draw moved to cell
        // 5 and the kept cell left at 1, kept is 1 and made is 5.
        int kept, made;
    } changes[] = {
        {"a draw", 1, [](Event& e) { e.draw2 = at(5); }, 1, W::Cell, 1, 5},
        {"a kind", 1, [](Event& e) { e.draw1 = 0.3; }, 1, W::Kind, 1, 0},
        {"the pace", 3, [](Event& e) { e.interval = 1994; }, 2, W::Pace, 1994, 1991},
        {"a score after a strike", 2, [](Event& e) { e.score = 200; }, 1, W::Score, 200, 100},
        {"a ring for a hit", 2, [](Event& e) { e.ball = false; }, 1, W::Strike, 0, 1},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each change, so that one difference alone is in play.
        std::vector<Event> changed = course;
        c.change(changed[c.event]);
        Replay r(changed);
        r.finish();
        // The first event that differs is the one reported, even where later events no longer fit
        // either: once the first tick's draw makes a ring, the strike after it would differ too.
        EXPECT_EQ(r.mismatch(), c.event);
        ASSERT_TRUE(r.parting());
        // The tick is the number of ticks played by then, not the event's place: the strike at
        // event 2 belongs to tick 1, the tick at event 3 is tick 2.
        EXPECT_EQ(r.parting()->tick, c.tick);
        EXPECT_EQ(r.parting()->what, c.what);
        EXPECT_EQ(r.parting()->kept, c.kept);
        EXPECT_EQ(r.parting()->made, c.made);
    }
    EXPECT_FALSE(Replay({}).playable()) << "a game kept without its course";
    EXPECT_FALSE(Replay({tick(0.9, 1, true, 1997, 0, 0)}).playable()) << "a course that does not begin";
    // A cell off the board never reaches the rules.
    for (const int cell : {-1, 9, 40000}) {
        // The strike and the tick are spoilt in turn, since each carries a cell of its own. The
        // values lie just below the board, just above it and far off it, and the course must be
        // refused before any step is taken.
        std::vector<Event> off = course;
        off[2].cell = cell;
        EXPECT_FALSE(Replay(off).playable()) << cell;
        off = course;
        off[1].cell = cell;
        EXPECT_FALSE(Replay(off).playable()) << cell;
    }
}

TEST(Replay, StepsEventByEventAndTickByTick)
{
    Event shown = Event::shown(Onset::Presented);
    Replay r({begin(0), tick(0.9, 1, true, 1997, 0, 0), shown, press(1, true, 100, 0),
              tick(0.9, 7, true, 1991, 100, 100), Event::ended(End::Exit)});
    // The position counts events already played. Constructing the replay plays the beginning, so
    // it starts at 1 and not 0.
    EXPECT_EQ(r.position(), 1u) << "the beginning is where it stands";
    r.stepTick();
    EXPECT_EQ(r.position(), 2u);
    EXPECT_EQ(r.game().board.cells[1].face, luokapo::game::image::Ball);
    EXPECT_TRUE(r.step()); // the ball shown
    EXPECT_FALSE(r.pressed());
    EXPECT_TRUE(r.step());
    // The struck cell is known only just after a strike: it was empty after the event before,
    // which merely showed the ball.
    EXPECT_EQ(r.pressed(), 1);
    EXPECT_EQ(r.game().board.feedback, "打对啦！\n：）");
    r.stepTick();
    EXPECT_EQ(r.game().state.oo, 7);
    r.stepTick(); // no tick left: to the end
    EXPECT_TRUE(r.atEnd());
    EXPECT_FALSE(r.step());
}

// The replay's clock, without a screen: each wait is the time to the next
// event over the speed; a stretch when the game's clock stood still passes
// at once; paused or at the end, nothing is to come.
TEST(Replay, ThePlaybackWaitsTheGamesOwnTimeOverItsSpeed)
{
    // Takes the event by value and hands back the copy with its time set, so the builders above
    // need no time argument.
    const auto timed = [](Event e, int ms) {
        e.atMs = ms;
        return e;
    };
    // The stop at 2500 and the go at 9500 are seven seconds apart, yet the wait between them must
    // be 0. The strike at 2300 and the stop at 2500 give 200 ms at normal speed, 100 at double and
    // 400 at half.
    const std::vector<Event> course = {begin(0),
                                       timed(tick(0.9, 1, true, 1997, 0, 0), 2000),
                                       timed(press(1, true, 100, 0), 2300),
                                       timed(Event::stop(Event::By::Button), 2500),
                                       timed(Event::go(Event::By::Button), 9500),
                                       timed(tick(0.9, 7, true, 1991, 100, 100), 11500),
                                       timed(Event::ended(End::Exit), 11600)};
    struct Case {
        double speed;
        std::vector<int> waits; // before each event after the beginning
    };
    const Case cases[] = {{1.0, {2000, 300, 200, 0, 2000, 100}},
                          {2.0, {1000, 150, 100, 0, 1000, 50}},
                          {0.5, {4000, 600, 400, 0, 4000, 200}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        luokapo::replay::Playback p(course);
        p.setSpeed(c.speed);
        EXPECT_EQ(p.wait(), std::nullopt) << "nothing comes before play";
        p.play();
        std::vector<int> waits;
        bool ended = false;
        // The loop ends by itself: advance plays the next event and returns true on the last one,
        // after which playing is over and no wait is given.
        while (const auto w = p.wait()) {
            waits.push_back(*w);
            ended = p.advance();
        }
        EXPECT_EQ(waits, c.waits);
        EXPECT_TRUE(ended);
        EXPECT_FALSE(p.playing());
        EXPECT_EQ(p.replay().game().state.fen, 100);
        // The clock shows the game's recorded time, the stopped stretch included, so it ends at
        // 11600 at every speed.
        EXPECT_EQ(p.clockMs(), 11600);
    }
    // Paused, nothing is to come; a tick at a time stops after each tick,
    // having passed the stop; play at the end begins again.
    luokapo::replay::Playback p(course);
    p.play();
    p.pause();
    EXPECT_EQ(p.wait(), std::nullopt);
    // From the beginning this lands on the first tick at 2000. The next step runs through the
    // strike, the stop and the go to the second tick at 11500; a third finds no tick and goes to
    // the end.
    p.stepTick();
    EXPECT_EQ(p.clockMs(), 2000);
    EXPECT_FALSE(p.playing());
    p.stepTick();
    EXPECT_EQ(p.clockMs(), 11500);
    p.stepTick();
    EXPECT_TRUE(p.replay().atEnd());
    p.play();
    EXPECT_EQ(p.replay().position(), 1u);
    EXPECT_EQ(p.wait(), 2000);

    // Back a tick, and to any tick: paused there, the board and the clock as
    // a play forward left them (past the stop, the clock running again).
    p.seekTick(2);
    EXPECT_FALSE(p.playing());
    EXPECT_EQ(p.tick(), 2);
    EXPECT_EQ(p.clockMs(), 11500);
    EXPECT_EQ(p.replay().game().state.fen, 100);
    p.play();
    EXPECT_EQ(p.wait(), 100) << "the clock runs on from the tick, not stood still";
    p.stepBack();
    EXPECT_EQ(p.tick(), 1);
    EXPECT_EQ(p.clockMs(), 2000);
    EXPECT_EQ(p.replay().game().state.fen, 0) << "the strike after the tick is not played yet";
    p.stepBack();
    EXPECT_EQ(p.tick(), 0);
    EXPECT_EQ(p.replay().position(), 1u);
    p.stepBack(); // nothing before the beginning
    EXPECT_EQ(p.tick(), 0);
    p.seekTick(99); // past the course: its end
    EXPECT_TRUE(p.replay().atEnd());

    // Hours between two steps, and steps a whole int apart the wrong way:
    // no wait longer than two ticks at the slowest pace, none before now.
    const std::vector<Event> far = {begin(0),
                                    timed(tick(0.9, 1, true, 1997, 0, 0), 2000),
                                    timed(press(1, true, 100, 0), INT32_MAX),
                                    timed(tick(0.9, 7, true, 1991, 100, 100), INT32_MIN),
                                    timed(Event::ended(End::Exit), 5 * 60 * 60 * 1000)};
    // The gap from INT32_MAX to INT32_MIN, and the one from there to five hours, do not fit in an
    // int, so the differences need a wider type. Time running backwards gives 0, the huge gaps
    // give the cap. The cap grows as the speed falls, like any other wait.
    for (const double speed : {0.25, 1.0}) {
        luokapo::replay::Playback q(far);
        q.setSpeed(speed);
        q.play();
        std::vector<int> waits;
        while (const auto w = q.wait()) {
            waits.push_back(*w);
            if (q.advance())
                break;
        }
        const int most = static_cast<int>(2 * luokapo::game::kFirstInterval / speed);
        EXPECT_EQ(waits, (std::vector<int>{static_cast<int>(2000 / speed), most, 0, most})) << speed;
    }
}

TEST(Replay, DrawsAreWrittenAsPlainDecimalsThatReadBackExactly)
{
    // The smallest value here would come out with an exponent in default formatting, and the
    // largest float below 1 turns into 1 if too few digits are written.
    for (const float f : {0.0f, 0x1p-24f, 0.1f, 0.5f, 0.9f, 1.0f - 0x1p-24f, 0.123456789f}) {
        const std::string text = luokapo::replay::drawText(f);
        SCOPED_TRACE(text);
        EXPECT_EQ(text.find_first_not_of("0123456789."), std::string::npos);
        EXPECT_EQ(static_cast<float>(std::strtod(text.c_str(), nullptr)), f);
    }
}

// Plays a driver script through the rules, as the driver would with the
// game window's commands: what the game stands at when the replayed game
// begins, and the script's last state.
struct Played {
    // Stays empty if the script starts no game after its marker line, which the test takes as a
    // failure.
    std::optional<game::State> atBegin;
    game::Game g;
    int ticksInAGame = 0, mostTicksInAGame = 0;
};

Played play(const std::string& script)
{
    struct Queue final : game::RandomSource {
        std::vector<float> values;
        std::size_t next_ = 0;
        // Draws are used in the order the script gives them; a tick without enough draws throws
        // from at() instead of playing on with made-up values.
        float next() override { return values.at(next_++); }
    } draws;
    Played p;
    std::istringstream in(script);
    std::string line;
    bool inGame = false;
    while (std::getline(in, line)) {
        // The marker parts the warm-up from the replayed game. The line then falls through the
        // branches below, as its first words match no command.
        if (line == "# the game itself")
            inGame = true;
        std::istringstream words(line);
        std::string cmd, arg;
        words >> cmd >> arg;
        if (cmd == "draw") {
            // The word is cleared before each read because a read at the end of the line leaves it
            // unchanged; without that the last draw would be added forever.
            for (std::string w = arg; !w.empty(); w.clear(), words >> w)
                draws.values.push_back(static_cast<float>(std::strtod(w.c_str(), nullptr)));
        } else if (cmd == "tick") {
            game::tick(p.g, draws);
            p.mostTicksInAGame = std::max(p.mostTicksInAGame, ++p.ticksInAGame);
        } else if (arg.rfind("game.cell", 0) == 0) {
            // The cell follows the nine characters of the prefix, so game.cell6 strikes cell 6.
            game::strike(p.g, std::stoi(arg.substr(9)));
        } else if (arg == "game.kaishi" || arg == "game.start" || arg == "game.restart") {
            if (arg == "game.restart")
                game::restart(p.g);
            else
                game::start(p.g, game::StartForm::Menu);
            p.ticksInAGame = 0;
            // Taken straight after the start and only once, so it holds the carried score and lit
            // cell before any tick or strike changes them.
            if (inGame && !p.atBegin)
                p.atBegin = p.g.state;
        }
    }
    return p;
}

TEST(Replay, AScriptBringsTheScoreAndTheLitCellTheGameBeganWith)
{
    struct Case {
        int carried;
        bool strikeFirst;
        bool ball;
    };
    // The carried scores run from nothing to 32767, the most a signed 16-bit number holds, with
    // 32467 lying 300 below it.
    for (const Case c : {Case{300, false, false}, Case{6000, true, true}, Case{32767, false, false},
                         Case{32467, true, false}, Case{0, true, false}}) {
        SCOPED_TRACE(c.carried);
        GameRecord game;
        game.carried = game.score = c.carried;
        game.events = {begin(c.carried, 6, c.ball)};
        if (c.strikeFirst)
            game.events.push_back(press(6, c.ball, 0, 0));
        game.events.push_back(Event::ended(End::Exit));
        const std::optional<std::string> script = luokapo::replay::driverScript(game);
        ASSERT_TRUE(script);
        const Played p = play(*script);
        ASSERT_TRUE(p.atBegin) << *script;
        EXPECT_EQ(p.atBegin->fen, c.carried);
        // Bringing a high score takes many ticks, and a warm-up game that ran its full length
        // would end before the score was handed on. The count covers the whole script and starts
        // anew with each game.
        EXPECT_LT(p.mostTicksInAGame, game::kGameLength) << "time was up in the warm-up";
        // The lit cell matters only when the course strikes before its first tick; otherwise the
        // first tick lights a cell of its own, and only the score is checked.
        if (c.strikeFirst) {
            EXPECT_EQ(p.atBegin->oo, 6);
            EXPECT_EQ(p.atBegin->qq == game::kTrue, c.ball);
        }
    }
    EXPECT_FALSE(luokapo::replay::driverScript(GameRecord{})) << "a game kept without its course";
}

// The made-up games the pictures and benchmarks show are games the rules
// make: their course plays again to their record.
TEST(Replay, AMadeUpGameIsOneTheRulesMake)
{
    // Once from nothing and once with a score carried in, as the two begin from different
    // counters.
    for (const int carried : {0, 300}) {
        const GameRecord g = luokapo::madeup::madeUpGame(7, carried);
        EXPECT_TRUE(luokapo::record::addsUp(g));
        Replay r(g.events);
        r.finish();
        EXPECT_FALSE(r.mismatch());
        EXPECT_TRUE(luokapo::replay::sameGame(r.record(), g));
        EXPECT_EQ(g.ticks, game::kGameLength);
        // Enough hits that the agreement above is not that of a game in which nothing happened.
        EXPECT_GT(g.hits.size(), 5u);
    }
}

} // namespace
