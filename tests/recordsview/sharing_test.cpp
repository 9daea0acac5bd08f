// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// A game handed on and raced: games played through the windows by the
// driver from the game's own random stream, two programs' runs of them; a
// game's page saves it as a file, the file's page says whose it is and
// lists the player's own games on the same board, best first; a race on
// the same board sets the two tick by tick and plays both replays in step;
// games on other boards are set side by side by their figures only.

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QProcess>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <future>

#include "gamefile/gamefile.h"
#include "shown_text.h"
#include "platform/random.h"
#include "platform/services.h"
#include "recording/recorder.h"
#include "recordsview/gamepage.h"
#include "recordsview/racepage.h"
#include "recordsview/recordslook.h"
#include "store/store.h"

namespace luokapo::recordsview {
namespace {

using record::Event;
using record::GameRecord;
using test::shownText;

// A program's run of games, drawn from the stream every run draws: each
// game `ticks` long, hitting the balls of its first `hits` ticks; after the
// first, each begun again from the menu.
struct Game {
    int ticks;
    int hits;
};

// `drawn`: the game's own stream, else the same two draws every tick (as the
// driver's scripts draw: another board, at the same place in its run).
QByteArray runOf(const std::vector<Game>& games, bool drawn = true)
{
    platform::FixedRandom stream;
    QByteArray script = "release title.start\nclick game.start\n";
    for (std::size_t g = 0; g < games.size(); ++g) {
        if (g > 0)
            script += "menu game.kaishi\n";
        for (int t = 0; t < games[g].ticks; ++t) {
            const float first = drawn ? stream.next() : 0.9f;
            const float second = drawn ? stream.next() : 0.05f;
            char line[96];
            std::snprintf(line, sizeof line, "draw %.9g %.9g\ntick\n", double(first), double(second));
            script += line;
            const int cell = std::clamp(static_cast<int>(double(second) * 9), 0, 8);
            if (first > 0.5f && t < games[g].hits)
                script += "click game.cell" + QByteArray::number(cell) + "\n";
        }
    }
    return script + "click game.back\n";
}

class SharedGames : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        // Run one: games 1 (board 0) and 2 (board 8); run two: games 3
        // (board 0, a better score than 1) and 4 (board 8); run three: game
        // 5, the best, at the place of board 0 but of scripted draws.
        const QByteArray runs[] = {runOf({{8, 3}, {6, 6}}), runOf({{8, 8}, {6, 0}}), runOf({{8, 8}}, false)};
        for (const QByteArray& run : runs) {
            QProcess drive;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("XDG_DATA_HOME"), dir->path());
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            drive.setProcessEnvironment(env);
            drive.start(QStringLiteral(LUOKAPO_DRIVE), {QStringLiteral("--record")});
            drive.write(run);
            drive.closeWriteChannel();
            ASSERT_TRUE(drive.waitForFinished(60000));
            ASSERT_EQ(drive.exitCode(), 0) << drive.readAllStandardError().toStdString();
        }
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }
    SharedGames()
        : recorder(store::recordsFileIn((std::filesystem::path(dir->path().toStdString()) / "luokapo").string()))
    {
        recorder.start();
        store::Store store;
        store.openToRead(store::recordsFileIn((std::filesystem::path(dir->path().toStdString()) / "luokapo").string()));
        games = store.games();
        for (GameRecord& g : games)
            if (auto events = store.events(g.id.value))
                g.events = std::move(*events);
    }

    // The page of `game`, its same-board games looked for.
    std::unique_ptr<GamePage> pageOf(const GameRecord& game, std::size_t number = 0)
    {
        auto page = std::make_unique<GamePage>(game, &recorder);
        if (number)
            page->showNumber(number);
        QSignalSpy found(page.get(), &GamePage::sameBoardFound);
        EXPECT_TRUE(page->sameBoardKnown() || found.wait(5000));
        return page;
    }

    // Game `number` (1-based) of the records, as 比一比 is handed it.
    games::KeptGame own(std::size_t number) const
    {
        const GameRecord& g = games[number - 1];
        return {g, games::FromRecords{g.id.value, number}, games::KeptGame::Course::Read};
    }

    static QTemporaryDir* dir;
    recording::Recorder recorder;
    std::vector<GameRecord> games;
};
QTemporaryDir* SharedGames::dir = nullptr;

TEST_F(SharedGames, EveryGameLiesOnTheStreamWhereItsRunHadDrawnTo)
{
    ASSERT_EQ(games.size(), 5u);
    const int expected[] = {0, 8, 0, 8};
    std::promise<std::shared_ptr<const stats::Digest>> read;
    recorder.read([&read](recording::Snapshot s) { read.set_value(s.digest); });
    auto future = read.get_future();
    ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const std::shared_ptr<const stats::Digest> digest = future.get();
    for (int i = 0; i < 4 && digest; ++i) {
        const auto first = std::find_if(games[i].events.begin(), games[i].events.end(),
                                        [](const Event& e) { return e.kind == Event::Kind::Tick; });
        ASSERT_NE(first, games[i].events.end());
        EXPECT_EQ(platform::tickOfEveryRun(first->draw1, first->draw2), std::optional<std::uint32_t>(expected[i])) << i;
        EXPECT_EQ(digest->boardOf(static_cast<std::size_t>(i)), std::optional<std::uint32_t>(expected[i])) << i;
    }
    ASSERT_TRUE(digest);
    // Game 5's run drew no stream of the game's: at the place of board 0,
    // its draws lie nowhere on the stream.
    EXPECT_EQ(digest->boardOf(4), std::optional<std::uint32_t>(0));
    EXPECT_EQ(platform::tickOfEveryRun(0.9f, 0.05f), std::nullopt);
}

// A game lies on the stream only where all its draws do, and two games are
// on one board only where they drew alike: a one-tick game whose first tick
// lit the same ball from draws no run makes is on none, and races as
// another board.
TEST_F(SharedGames, AGameLiesOnABoardOnlyWhereAllItsDrawsDo)
{
    std::vector<std::pair<double, double>> draws;
    for (const Event& e : games[1].events)
        if (e.kind == Event::Kind::Tick)
            draws.emplace_back(e.draw1, e.draw2);
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(platform::tickOfEveryRun(draws), std::optional<std::uint32_t>(8));
    auto bent = draws;
    bent[1].second = std::nextafter(float(bent[1].second), 1.0f);
    EXPECT_EQ(platform::tickOfEveryRun(bent), std::nullopt) << "its second tick follows no run's first";

    // The one tick of games[0], its second draw moved a hair: the same ball
    // on the same cell, drawn as no run draws.
    GameRecord forged = games[0];
    const auto first = std::find_if(forged.events.begin(), forged.events.end(),
                                    [](const Event& e) { return e.kind == Event::Kind::Tick; });
    ASSERT_NE(first, forged.events.end());
    first->draw2 = std::nextafter(float(first->draw2), 1.0f);
    forged.events.erase(first + 1, forged.events.end());
    const stats::Course real = stats::course(games[0]), one = stats::course(forged);
    ASSERT_EQ(one.ticks.size(), 1u);
    ASSERT_EQ(one.ticks[0].cell, real.ticks[0].cell);
    ASSERT_EQ(one.ticks[0].ball, real.ticks[0].ball);
    EXPECT_FALSE(stats::race(games[0], forged).sameBoard);
    EXPECT_TRUE(stats::race(games[0], games[2]).sameBoard) << "games 1 and 3 began at the same place of their runs";
}

TEST_F(SharedGames, AGameFromAFileSaysWhoseItIsAndListsThePlayersGamesOnItsBoardBestFirst)
{
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("朋友.luokapo"));
    {
        auto own = pageOf(games[0], 1);
        EXPECT_EQ(own->saveTo(path), QString());
        // The page of game 1 lists game 3, on its board, and not itself,
        // nor game 5, begun as far into its run on another board.
        ASSERT_GT(games[4].score, games[2].score);
        ASSERT_EQ(own->sameBoard().size(), 1u);
        EXPECT_EQ(own->sameBoard()[0].number, 3u);
        EXPECT_EQ(own->saveTo(out.filePath(QStringLiteral("nowhere/x.luokapo"))).isEmpty(), false);
    }
    const gamefile::Read read = gamefile::readFile(path);
    ASSERT_TRUE(read.game) << read.problem.toStdString();
    EXPECT_EQ(read.game->player, gamefile::playerName());
    EXPECT_TRUE(read.game->program.startsWith(QStringLiteral("luokapo ")));
    GamePage page(read.game->game, &recorder);
    page.markFromFile(QStringLiteral("张三"), QStringLiteral("luokapo 0.2.0"));
    QSignalSpy found(&page, &GamePage::sameBoardFound);
    ASSERT_TRUE(page.sameBoardKnown() || found.wait(5000));
    EXPECT_TRUE(page.fromFile());
    // The names stand apart: their direction cannot turn the words after them.
    const QString zhang = look::isolated(QStringLiteral("张三"));
    EXPECT_TRUE(page.windowTitle().startsWith(QStringLiteral("这一局（来自文件）：%1的一局").arg(zhang))) << page.windowTitle().toStdString();
    const QString words = shownText(&page);
    EXPECT_TRUE(words.contains(QStringLiteral("来自文件：%1的一局").arg(zhang))
                && words.contains(QStringLiteral("由 %1 存下").arg(look::isolated(QStringLiteral("luokapo 0.2.0")))))
        << words.toStdString();
    // The player's own games 1 and 3 share its board: the better first.
    ASSERT_EQ(page.sameBoard().size(), 2u);
    EXPECT_EQ(page.sameBoard()[0].number, 3u);
    EXPECT_EQ(page.sameBoard()[1].number, 1u);
    EXPECT_GT(page.sameBoard()[0].score, page.sameBoard()[1].score);
    EXPECT_TRUE(words.contains(QStringLiteral("同一盘")) && words.contains(QStringLiteral("第 3 局 %1 分").arg(games[2].score)))
        << words.toStdString();
    // Saved again, it is still 张三's.
    const QString again = out.filePath(QStringLiteral("再存.luokapo"));
    ASSERT_EQ(page.saveTo(again), QString());
    EXPECT_EQ(gamefile::readFile(again).game->player, QStringLiteral("张三"));
}

// What the page asks of the player, a file to save to or to race, and
// what went wrong, it asks through the platform's services: here a stand-in
// answers, in turn, a good file, a folder that is not there, nothing, and a
// file that is no game.
TEST_F(SharedGames, ThePageAsksThePlayerThroughThePlatformsServices)
{
    struct Answers final : platform::Services {
        std::vector<std::optional<QString>> files;
        std::vector<platform::FileQuestion> asked;
        std::vector<platform::Problem> told;
        void showMessage(QWidget*, const game::Message&) override {}
        void end() override {}
        void popup(QMenu*, const QPoint&) override {}
        std::optional<QString> askFile(QWidget*, const platform::FileQuestion& question) override
        {
            asked.push_back(question);
            const std::optional<QString> answer = files.front();
            files.erase(files.begin());
            return answer;
        }
        void tellProblem(QWidget*, const platform::Problem& problem) override { told.push_back(problem); }
    } answers;
    QTemporaryDir out;
    const QString good = out.filePath(QStringLiteral("一局.luokapo")), bad = out.filePath(QStringLiteral("not-a-game.luokapo"));
    ASSERT_TRUE(QFile(bad).open(QIODevice::WriteOnly));
    answers.files = {good, out.filePath(QStringLiteral("nowhere/x.luokapo")), std::nullopt, bad};
    GamePage page(games[0], &recorder, nullptr, &answers);
    QSignalSpy shown(&page, &GamePage::shown);
    ASSERT_TRUE(page.loaded() || shown.wait(5000));
    QPushButton* save = nullptr;
    for (QPushButton* b : page.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("存为文件…"))
            save = b;
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(save->isEnabled());
    save->click();
    ASSERT_EQ(answers.asked.size(), 1u);
    EXPECT_EQ(answers.asked[0].kind, platform::FileQuestion::Kind::Save);
    EXPECT_TRUE(answers.asked[0].suggested.endsWith(QStringLiteral(".luokapo"))) << answers.asked[0].suggested.toStdString();
    EXPECT_TRUE(gamefile::readFile(good).game) << "the file chosen holds the game";
    EXPECT_TRUE(answers.told.empty());
    save->click();
    ASSERT_EQ(answers.told.size(), 1u);
    EXPECT_EQ(answers.told[0].title, QStringLiteral("没能存下这一局"));
    EXPECT_FALSE(answers.told[0].critical);
    save->click(); // put away: nothing is told
    EXPECT_EQ(answers.told.size(), 1u);
    auto* menu = page.findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    Q_EMIT menu->aboutToShow();
    QAction* fromFile = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("打开文件…"))
            fromFile = a;
    ASSERT_NE(fromFile, nullptr);
    fromFile->trigger();
    ASSERT_EQ(answers.asked.size(), 4u);
    EXPECT_EQ(answers.asked[3].kind, platform::FileQuestion::Kind::Open);
    ASSERT_EQ(answers.told.size(), 2u);
    EXPECT_EQ(answers.told[1].title, QStringLiteral("打不开这一局"));
    EXPECT_TRUE(answers.told[1].critical);
    EXPECT_EQ(page.findChild<RacePage*>(), nullptr);
}

// What a file brings is words and nothing else: a name like a page of
// HTML is shown as its characters, on the page, on the race and in the
// window's title, and no label of either reads rich text.
TEST_F(SharedGames, AFilesWordsAreShownAsTheyAreNeverAsRichText)
{
    const QString player = QStringLiteral("<b>张三</b><img src=\"/dev/ptmx\"><img width=100000 height=100000 src=x>");
    const auto bytes = gamefile::write(games[0], player, QStringLiteral("<i>luokapo</i>"));
    ASSERT_TRUE(bytes);
    const gamefile::Read read = gamefile::read(*bytes);
    ASSERT_TRUE(read.game) << read.problem.toStdString();
    ASSERT_EQ(read.game->player, player);
    GamePage page(read.game->game, &recorder);
    page.markFromFile(read.game->player, read.game->program);
    page.raceWith(own(3));
    auto* race = page.findChild<RacePage*>();
    ASSERT_NE(race, nullptr);
    EXPECT_TRUE(page.windowTitle().contains(player));
    EXPECT_TRUE(shownText(&page).contains(player)) << shownText(&page).toStdString();
    EXPECT_TRUE(shownText(race).contains(player)) << shownText(race).toStdString();
    for (QWidget* w : {static_cast<QWidget*>(&page), static_cast<QWidget*>(race)})
        for (const QLabel* label : w->findChildren<QLabel*>())
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
}

TEST_F(SharedGames, OnTheSameBoardTwoGamesRaceTickByTickAndReplayInStep)
{
    auto page = pageOf(games[2], 3);
    QSignalSpy opened(page.get(), &GamePage::raceOpened);
    page->raceWith(own(1));
    ASSERT_EQ(opened.count(), 1);
    auto* race = page->findChild<RacePage*>();
    ASSERT_NE(race, nullptr);
    EXPECT_TRUE(race->race().sameBoard);
    auto* table = race->findChild<QTableWidget*>();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 8);
    // Each tick: what both made of it, and each running score as the course has it.
    const stats::Course a = stats::course(games[2]), b = stats::course(games[0]);
    for (int t = 0; t < 8; ++t) {
        EXPECT_EQ(table->item(t, 1)->text().toInt(), a.ticks[t].cell + 1);
        EXPECT_EQ(table->item(t, 6)->text().toInt(), a.ticks[t].score) << t;
        EXPECT_EQ(table->item(t, 7)->text().toInt(), b.ticks[t].score) << t;
        const bool bothHit = a.ticks[t].reactionMs && b.ticks[t].reactionMs;
        EXPECT_EQ(table->item(t, 5)->text(), bothHit ? QString::number(*a.ticks[t].reactionMs - *b.ticks[t].reactionMs)
                                                     : QStringLiteral("—"))
            << t;
        if (a.ticks[t].ball && t >= 3) {
            EXPECT_EQ(table->item(t, 4)->text(), QStringLiteral("漏掉")) << "game 1 let its later balls go";
        }
    }
    const QString words = shownText(race);
    ASSERT_GT(games[2].won(), games[0].won());
    EXPECT_TRUE(words.contains(QStringLiteral("同一盘：")) && words.contains(QStringLiteral("第 3 局多挣 %1 分").arg(games[2].won() - games[0].won())))
        << words.toStdString();
    // A screen reader hears each tick stepped to (the summary it reads with
    // the dialog's words as it opens).
    // In step: a tick at a time, both stand at the same tick, to the end.
    for (int t = 1; t <= 8; ++t) {
        race->stepTick();
        EXPECT_EQ(race->tick(), t);
        EXPECT_EQ(race->followingTick(), t);
        EXPECT_TRUE(race->told().startsWith(QStringLiteral("第 %1 拍，").arg(t)) && race->told().contains(QStringLiteral("第 1 局")))
            << race->told().toStdString();
    }
}

// 比一比 calls each game by where it came from: its place among the
// player's own, whose file it was, or neither; the game the race was
// opened from is 这一局 where that would call both alike.
TEST_F(SharedGames, TheRaceCallsEachGameByWhereItCameFrom)
{
    const auto fromFile = [this](const QString& player) {
        return games::KeptGame{games[0], games::FromFile{player, QStringLiteral("luokapo 1")},
                               games::KeptGame::Course::Read};
    };
    const QString zhang = look::isolated(QStringLiteral("张三"));
    const struct {
        games::KeptGame a, b;
        QString title;
    } cases[] = {
        {own(3), own(1), QStringLiteral("比一比：第 3 局和第 1 局")},
        {fromFile(QStringLiteral("张三")), own(1), QStringLiteral("比一比：%1的一局和第 1 局").arg(zhang)},
        {own(1), fromFile(QStringLiteral("张三")), QStringLiteral("比一比：第 1 局和%1的一局").arg(zhang)},
        {games::KeptGame(games[2]), fromFile(QString()), QStringLiteral("比一比：这一局和文件里的一局")},
        {fromFile(QStringLiteral("张三")), fromFile(QStringLiteral("张三")), QStringLiteral("比一比：这一局和%1的一局").arg(zhang)},
        {own(2), own(2), QStringLiteral("比一比：这一局和第 2 局")},
    };
    for (const auto& c : cases) {
        const RacePage race(c.a, c.b);
        EXPECT_EQ(race.windowTitle(), c.title) << c.title.toStdString();
    }
}

TEST_F(SharedGames, GamesOnOtherBoardsAreSetSideBySideByTheirFiguresOnly)
{
    auto page = pageOf(games[0], 1);
    page->raceWith(own(2));
    auto* race = page->findChild<RacePage*>();
    ASSERT_NE(race, nullptr);
    EXPECT_FALSE(race->race().sameBoard);
    EXPECT_EQ(race->findChild<QTableWidget*>(), nullptr);
    const QString words = shownText(race);
    EXPECT_TRUE(words.contains(QStringLiteral("不是同一盘")) && words.contains(figuresText(games[0]))
                && words.contains(figuresText(games[1])))
        << words.toStdString();
}

} // namespace
} // namespace luokapo::recordsview
