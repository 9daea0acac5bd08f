// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// Every game kept, and whole, as the player plays it through the real
// windows: a game begun by the pause button after a game over, a score
// carried in by a start, a strike on a cell lit before the first tick, a
// clock stopped while the pause button shows 暂停, and the records window
// that stops the clock as the pause button does.

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

#include "game/images.h"
#include "recording/recorder.h"
#include "scripted_random.h"
#include "store/store.h"
#include "ui/controller.h"

namespace luokapo::ui {
namespace {

namespace fs = std::filesystem;
using record::End;

class Quiet final : public platform::Services {
public:
    void showMessage(QWidget*, const game::Message&) override {}
    void end() override {}
    void popup(QMenu*, const QPoint&) override {}
    void runDialog(QDialog&) override { ++dialogs; }
    int dialogs = 0;
};

class Play : public ::testing::Test {
protected:
    Play()
    {
        folder = fs::temp_directory_path()
            / ("luokapo-play-" + std::to_string(::getpid()) + "-"
               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        recorder = std::make_unique<recording::Recorder>((folder / "records.sqlite").string());
        recorder->start();
        controller = std::make_unique<Controller>(services, random, recorder.get());
        controller->timer().setDriven(true);
        controller->showTitle();
        QTest::mouseClick(controller->titleWindow().startButton(), Qt::LeftButton);
    }
    ~Play() override { fs::remove_all(folder); }

    GameWindow& g() { return *controller->gameWindow(); }
    const game::Game& game() { return controller->game(); }
    void click(platform::PictureBox* box) { QTest::mouseClick(box, Qt::LeftButton); }
    void menu(const char* item) { g().item(QLatin1String(item))->trigger(); }
    // A tick that lights `cell` (0–8) with a ball or a ring.
    void tick(bool ball, int cell)
    {
        random.push({ball ? 0.9f : 0.1f, (cell + 0.5f) / 9});
        controller->timer().fire();
    }
    void hit(int cell) { click(g().cell(cell)); }
    // The program ends by its exit button; the file then holds these games.
    std::vector<record::GameRecord> exitAndRead()
    {
        click(g().exitButton());
        store::Store s;
        s.openToRead((folder / "records.sqlite").string());
        return s.games();
    }

    fs::path folder;
    Quiet services;
    test::ScriptedRandom random;
    std::unique_ptr<recording::Recorder> recorder;
    std::unique_ptr<Controller> controller;
};

// After a game over the pause button starts the clock: that play is a game.
TEST_F(Play, AGameBegunByThePauseButtonIsKept)
{
    click(g().startButton());
    tick(true, 4);
    hit(4);
    tick(false, 2);
    hit(2); // 100 − 300: game over, back to the title
    ASSERT_FALSE(g().isVisible());
    QTest::mouseClick(controller->titleWindow().startButton(), Qt::LeftButton);
    click(g().pauseButton());
    ASSERT_TRUE(game().board.timerEnabled);
    for (int t = 0; t < 3; ++t) {
        tick(true, t);
        hit(t);
    }
    const auto games = exitAndRead();
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].end, End::GameOver);
    EXPECT_EQ(games[1].end, End::Exit);
    EXPECT_EQ(games[1].ticks, 3);
    EXPECT_EQ(games[1].score, 300);
    EXPECT_EQ(games[1].carried, 0);
    EXPECT_EQ(games[1].cells, (std::vector<std::optional<int>>{1, 2, 3}));
}

// A start during a game keeps the score: the new game's record says how
// much it began with.
TEST_F(Play, AScoreCarriedInByAStartIsKeptApart)
{
    click(g().startButton());
    for (int t = 0; t < 6; ++t) {
        tick(true, 4);
        hit(4);
    }
    menu("kaishi");
    for (int t = 0; t < 3; ++t) {
        tick(true, 4);
        hit(4);
    }
    const auto games = exitAndRead();
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].end, End::Start);
    EXPECT_EQ(games[0].score, 600);
    EXPECT_EQ(games[1].score, 900);
    EXPECT_EQ(games[1].carried, 600);
    EXPECT_EQ(games[1].won(), 300);
}

// A restart keeps the lit cell lit and enabled: the strike on it before the
// first tick is the new game's, untimed, and kept with no tick after it.
TEST_F(Play, AStrikeBeforeTheFirstTickIsInTheNewGame)
{
    click(g().startButton());
    tick(true, 7);
    click(g().restartButton());
    ASSERT_TRUE(g().cell(7)->isEnabled());
    hit(7);
    ASSERT_EQ(game().state.fen, 100);
    const auto games = exitAndRead();
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].end, End::Restart);
    EXPECT_EQ(games[0].missed, 1);
    EXPECT_EQ(games[1].ticks, 0);
    EXPECT_EQ(games[1].score, 100);
    EXPECT_EQ(games[1].hits, (std::vector<std::optional<int>>{std::nullopt}));
    EXPECT_EQ(games[1].cells, (std::vector<std::optional<int>>{8}));
}

// After a start from the paused phase the button shows 暂停 while a click
// on it stops the clock: a ball lit across that stop has no time. The same
// ball hit without a stop has one.
TEST_F(Play, AHitAcrossAStoppedClockHasNoTime)
{
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "running");
        click(g().startButton());
        click(g().pauseButton()); // paused: 继续
        menu("kaishi");           // a start: the clock runs, the face stays
        ASSERT_TRUE(game().board.timerEnabled);
        tick(true, 4);
        ASSERT_TRUE(QTest::qWaitFor([&] { return g().cell(4)->paintedFace() == game::image::Ball; }, 2000));
        if (stop) {
            click(g().pauseButton());
            ASSERT_FALSE(game().board.timerEnabled);
            ASSERT_EQ(game().board.pauseFace, game::image::PauseUp) << "the stop shows 暂停";
            QTest::qWait(30);
            click(g().pauseButton());
            ASSERT_TRUE(game().board.timerEnabled);
        }
        hit(4);
        menu("chonglai");
    }
    // Games with no tick and no strike leave no record: these are the two
    // ended by 重来.
    const auto games = exitAndRead();
    ASSERT_EQ(games.size(), 2u);
    ASSERT_EQ(games[0].hits.size(), 1u);
    ASSERT_EQ(games[1].hits.size(), 1u);
    EXPECT_TRUE(games[0].hits[0].has_value()) << "no stop: timed";
    EXPECT_EQ(games[1].hits[0], std::nullopt) << "lit across a stop: no time";
}

// Opening the records window while the clock runs does what the pause
// button does; with the clock stopped it changes nothing; the player resumes
// with the pause button.
TEST_F(Play, TheRecordsWindowStopsTheClockLikeThePauseButton)
{
    click(g().startButton());
    tick(true, 4);
    menu("chengjijilu");
    EXPECT_TRUE(QTest::qWaitFor([&] { return services.dialogs == 1; }));
    EXPECT_FALSE(game().board.timerEnabled);
    EXPECT_EQ(game().board.pauseFace, game::image::Resume);
    EXPECT_EQ(game().state.ww, game::kTrue);
    menu("chengjijilu");
    EXPECT_FALSE(game().board.timerEnabled) << "opened again: nothing changes";
    EXPECT_EQ(game().board.pauseFace, game::image::Resume);
    click(g().pauseButton());
    EXPECT_TRUE(game().board.timerEnabled);
    EXPECT_EQ(game().board.pauseFace, game::image::PauseUp);
    // The ball lit across the stop has no time.
    hit(4);
    const auto games = exitAndRead();
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].hits, (std::vector<std::optional<int>>{std::nullopt}));
}

} // namespace
} // namespace luokapo::ui
