// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The session as the controller tells it each step, the rules played for
// real, into a real recorder and file: what the file then holds of each
// game, its figures and its course.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "game/scripteddraws.h"
#include "recording/session.h"
#include "store/store.h"

namespace luokapo::recording {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Kind = record::Event::Kind;

class Sessions : public ::testing::Test {
protected:
    Sessions()
    {
        folder = fs::temp_directory_path() / ("luokapo-session-" + std::to_string(::getpid()) + "-"
                                              + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        file = (folder / "records.sqlite").string();
        game::chongzhi(g);
    }
    ~Sessions() override { fs::remove_all(folder); }

    // A tick through the rules, lighting `cell` with a ball or a ring, as
    // the controller tells it: the step, then what the clock does after it.
    void tick(Session& s, int cell, bool ball)
    {
        const float draws[] = {ball ? 0.9f : 0.1f, static_cast<float>((cell + 0.5) / game::kCellCount)};
        game::ScriptedDraws source{draws[0], draws[1]};
        const game::Outcome out = game::tick(g, source);
        s.ticked(g, out.happened, {draws[0], draws[1]});
        s.stepped(g);
    }
    void strike(Session& s, std::optional<Session::Press> press)
    {
        const game::Outcome out = game::strike(g, g.state.oo);
        s.struck(g, out.happened, press);
        s.stepped(g);
    }
    void start(Session& s)
    {
        s.ending(record::End::Start, g);
        game::start(g, game::StartForm::Menu);
        s.began(g, record::End::Start);
        s.stepped(g);
    }
    std::vector<record::GameRecord> kept() const
    {
        store::Store store;
        store.openToRead(file);
        std::vector<record::GameRecord> games;
        store.eachGame(
            [&games](record::GameRecord& r) {
                games.push_back(r);
                return true;
            },
            true);
        return games;
    }

    fs::path folder;
    std::string file;
    game::Game g;
};

TEST_F(Sessions, AGameReachesTheFileWithItsTimesAndItsCourse)
{
    {
        Recorder recorder(file);
        recorder.start();
        Session s(&recorder);
        ASSERT_TRUE(s.recording());
        start(s);
        tick(s, 4, true);
        EXPECT_TRUE(s.awaitingShow());
        const Session::Instant shown = std::chrono::steady_clock::now() - 1s;
        s.shown(shown, record::Onset::Server);
        EXPECT_FALSE(s.awaitingShow());
        strike(s, Session::Press{shown + 250ms, record::PressTime::WindowSystem});
        tick(s, 2, true);
        s.shown(std::chrono::steady_clock::now() - 800ms, record::Onset::Composited);
        game::pauseResume(g); // the records window stops the clock
        s.pausedOrResumed(g, true);
        s.stepped(g);
        game::pauseResume(g);
        s.pausedOrResumed(g, false);
        s.stepped(g);
        tick(s, 6, false);
        strike(s, std::nullopt); // a ring, struck with no mouse: game over
        s.finish(5s, g);
    }
    const std::vector<record::GameRecord> games = kept();
    ASSERT_EQ(games.size(), 1u);
    const record::GameRecord& r = games[0];
    EXPECT_EQ(r.end, record::End::GameOver);
    EXPECT_EQ(r.hits, (std::vector<std::optional<int>>{250}));
    EXPECT_EQ(r.cells, (std::vector<std::optional<int>>{5}));
    EXPECT_EQ(r.rings, 1);
    EXPECT_EQ(r.missed, 1) << "the ball stopped across the pause, then replaced";
    EXPECT_EQ(r.score, -200);
    EXPECT_EQ(r.onset, record::Onset::Composited) << "the least exact onset of the game";
    EXPECT_EQ(r.press, record::PressTime::WindowSystem);

    std::vector<Kind> kinds;
    for (const record::Event& e : r.events)
        kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Begin, Kind::Tick, Kind::Shown, Kind::Press, Kind::Tick, Kind::Shown,
                                        Kind::Stop, Kind::Go, Kind::Tick, Kind::Press, Kind::End}));
    EXPECT_EQ(r.events.front().began, record::Event::Began::Start);
    EXPECT_EQ(r.events[2].onset, record::Onset::Server);
    EXPECT_EQ(r.events[3].press, record::PressTime::WindowSystem);
    EXPECT_EQ(r.events[6].by, record::Event::By::Records);
    EXPECT_EQ(r.events[7].by, record::Event::By::Button);
    EXPECT_EQ(r.events[9].press, std::nullopt);
    EXPECT_EQ(r.events.back().end, record::End::GameOver);
    EXPECT_EQ(r.events[3].atMs - r.events[2].atMs, 250) << "on the game's own clock";
}

// A tick or a strike while no game is open begins one, with the counters
// the last step left; a start keeps the score of the game before.
TEST_F(Sessions, AStepWithNoGameOpenBeginsOneWithTheCountersAsTheyStand)
{
    {
        Recorder recorder(file);
        recorder.start();
        Session s(&recorder);
        game::start(g, game::StartForm::Button); // before any recording
        s.stepped(g);
        tick(s, 3, true);
        strike(s, std::nullopt);
        start(s);
        tick(s, 1, true);
        s.finish(5s, g);
    }
    const std::vector<record::GameRecord> games = kept();
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].events.front().began, record::Event::Began::Tick);
    EXPECT_EQ(games[0].end, record::End::Start);
    EXPECT_EQ(games[0].score, 100);
    EXPECT_EQ(games[1].events.front().began, record::Event::Began::Start);
    EXPECT_EQ(games[1].carried, 100);
    EXPECT_EQ(games[1].end, record::End::Exit);
}

// The file opens when the first thing is asked of it, not before: a run that
// never handed a game in or read one ends without making a file, and a
// game handed in to a recorder never started still reaches the file.
TEST_F(Sessions, TheFileOpensWhenFirstAskedFor)
{
    {
        Recorder recorder(file);
        Session s(&recorder);
        s.finish(5s, g);
    }
    EXPECT_FALSE(fs::exists(folder)) << "nothing was asked of the records";
    {
        Recorder recorder(file);
        Session s(&recorder);
        start(s);
        tick(s, 4, true);
        strike(s, std::nullopt);
        EXPECT_TRUE(recorder.flush(30s));
        EXPECT_TRUE(fs::exists(file));
        s.finish(5s, g);
    }
    const std::vector<record::GameRecord> games = kept();
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].score, 100);
    EXPECT_EQ(games[0].end, record::End::Exit);
}

TEST_F(Sessions, WithNoRecorderNothingIsKept)
{
    Session s(nullptr);
    EXPECT_FALSE(s.recording());
    tick(s, 4, true);
    EXPECT_FALSE(s.awaitingShow());
    strike(s, std::nullopt);
    s.finish(1s, g);
    EXPECT_FALSE(fs::exists(file));
}

} // namespace
} // namespace luokapo::recording
