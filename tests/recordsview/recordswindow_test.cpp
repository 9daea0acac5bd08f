// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The records as the player meets them: the menu item on both windows, a
// game played through the real windows lands in the file with its reaction
// times, and the records window shows the table, the totals, the empty state
// and what went wrong with the file, every control named for assistive
// technology. Also built at a device pixel ratio of 2 (crisp, not scaled).

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "assets/images.h"
#include "game/images.h"
#include "game/images.h"
#include "recording/recorder.h"
#include "recordsview/boardheat.h"
#include "recordsview/gamelists.h"
#include "recordsview/recordswindow.h"
#include "scripted_random.h"
#include "store/store.h"
#include "ui/controller.h"

namespace luokapo::ui {
using recordsview::RecordsWindow;
using recordsview::statusText;
namespace {

// A label's words as the eye reads them: without the word joiners that keep
// a word on one line (drawn as nothing).
QString seen(const QLabel* l)
{
    return QString(l->text()).remove(QChar(0x2060));
}


namespace fs = std::filesystem;

class Dialogs final : public platform::Services {
public:
    void showMessage(QWidget*, const game::Message&) override {}
    void end() override { ++ends; }
    void popup(QMenu*, const QPoint&) override {}
    void runDialog(QDialog& d) override
    {
        titles << d.windowTitle();
        modal = d.isModal();
    }
    QStringList titles;
    bool modal = false;
    int ends = 0;
};

class RecordsUi : public ::testing::Test {
protected:
    RecordsUi()
    {
        folder = fs::temp_directory_path()
            / ("luokapo-ui-" + std::to_string(::getpid()) + "-"
               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = (folder / "records.sqlite").string();
    }
    ~RecordsUi() override { fs::remove_all(folder); }

    // The window on `recorder`, once it has read the file.
    static std::unique_ptr<RecordsWindow> opened(recording::Recorder* recorder)
    {
        auto w = std::make_unique<RecordsWindow>(recorder);
        if (!w->loaded()) {
            QSignalSpy shown(w.get(), &RecordsWindow::shown);
            EXPECT_TRUE(shown.wait(3000));
        }
        return w;
    }

    static record::GameRecord game(record::End end, int score, std::vector<std::optional<int>> hits)
    {
        record::GameRecord g;
        g.began = 1797194236 + score;
        g.ended = g.began + 120;
        g.end = end;
        g.score = score;
        g.highest = score;
        g.ticks = 60;
        g.hits = std::move(hits);
        return g;
    }

    fs::path folder;
    std::string file;
};

TEST_F(RecordsUi, TheMenuItemEndsTheScoreMenuOnBothWindows)
{
    Dialogs services;
    test::ScriptedRandom random;
    Controller controller(services, random);
    controller.showTitle();
    const auto last = [](Form& w) {
        const QList<QAction*> items = w.menu(QStringLiteral("fenshu"))->actions();
        return items.last();
    };
    QAction* onTitle = last(controller.titleWindow());
    EXPECT_EQ(onTitle->text(), QStringLiteral("成绩记录…"));
    EXPECT_TRUE(onTitle->isEnabled());
    // Each opens once the item's action has returned (a screen reader's
    // call is answered first), and opens once however often it is chosen.
    onTitle->trigger();
    onTitle->trigger();
    EXPECT_TRUE(services.titles.isEmpty()) << "opened inside the action's call";
    EXPECT_TRUE(QTest::qWaitFor([&] { return services.titles.size() == 1; }));
    QTest::mouseClick(controller.titleWindow().startButton(), Qt::LeftButton);
    QAction* onGame = last(*controller.gameWindow());
    EXPECT_EQ(onGame->text(), QStringLiteral("成绩记录…"));
    EXPECT_TRUE(onGame->isEnabled());
    onGame->trigger();
    EXPECT_EQ(services.titles.size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return services.titles.size() == 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(services.titles, (QStringList{QStringLiteral("成绩记录"), QStringLiteral("成绩记录")}));
    EXPECT_TRUE(services.modal);
}

// A game through the real windows: a ball shown, pressed 40 ms later, a
// ring left alone, then exit. The file has it all, with the reaction time.
TEST_F(RecordsUi, AGamePlayedIsRecordedWithItsReactionTime)
{
    Dialogs services;
    test::ScriptedRandom random;
    recording::Recorder recorder(file);
    recorder.start();
    std::chrono::milliseconds longest{0};
    {
        Controller controller(services, random, &recorder);
        controller.timer().setDriven(true);
        controller.showTitle();
        QTest::mouseClick(controller.titleWindow().startButton(), Qt::LeftButton);
        GameWindow& g = *controller.gameWindow();
        QTest::mouseClick(g.startButton(), Qt::LeftButton);
        random.push({0.9f, 4.5f / 9});
        const auto beforeTick = std::chrono::steady_clock::now();
        controller.timer().fire();
        ASSERT_TRUE(QTest::qWaitFor([&] { return g.cell(4)->paintedFace() == game::image::Ball; }, 2000));
        // Pressed once 40 ms have passed on the clock since the ball was painted.
        const auto painted = std::chrono::steady_clock::now();
        ASSERT_TRUE(QTest::qWaitFor([&] { return std::chrono::steady_clock::now() - painted >= std::chrono::milliseconds(40); }));
        QTest::mouseClick(g.cell(4), Qt::LeftButton);
        // The ball cannot have been on the screen before the tick, nor the
        // press come after the click returned.
        longest = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - beforeTick);
        random.push({0.1f, 0.5f / 9});
        controller.timer().fire();
        QTest::mouseClick(g.exitButton(), Qt::LeftButton);
        EXPECT_EQ(services.ends, 1);
    }
    store::Store store;
    store.openToRead(file);
    const auto games = store.games();
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].end, record::End::Exit);
    EXPECT_EQ(games[0].score, 100);
    EXPECT_EQ(games[0].ticks, 2);
    ASSERT_EQ(games[0].hits.size(), 1u);
    ASSERT_TRUE(games[0].hits[0].has_value());
    EXPECT_GE(*games[0].hits[0], 40);
    EXPECT_LE(*games[0].hits[0], longest.count());
    EXPECT_EQ(games[0].missed, 0);
}

// Time up: the game is in the file before its box opens, so a player who
// kills the program at the box loses nothing.
TEST_F(RecordsUi, TimeUpIsWrittenBeforeItsBoxOpens)
{
    class Peek final : public platform::Services {
    public:
        explicit Peek(std::string file)
            : file_(std::move(file))
        {
        }
        void showMessage(QWidget*, const game::Message& m) override
        {
            if (m.title != "结束")
                return;
            store::Store s;
            s.openToRead(file_);
            seen = s.games();
        }
        void end() override {}
        void popup(QMenu*, const QPoint&) override {}
        std::vector<record::GameRecord> seen;

    private:
        std::string file_;
    } services(file);
    test::ScriptedRandom random;
    recording::Recorder recorder(file);
    recorder.start();
    Controller controller(services, random, &recorder);
    controller.timer().setDriven(true);
    controller.showTitle();
    QTest::mouseClick(controller.titleWindow().startButton(), Qt::LeftButton);
    QTest::mouseClick(controller.gameWindow()->startButton(), Qt::LeftButton);
    for (int t = 0; t < game::kGameLength; ++t) {
        random.push({0.1f, 0.5f / 9});
        controller.timer().fire();
    }
    ASSERT_EQ(services.seen.size(), 1u);
    EXPECT_EQ(services.seen[0].end, record::End::TimeUp);
    EXPECT_EQ(services.seen[0].ticks, 60);
}

TEST_F(RecordsUi, TheWindowShowsTheBestTenAndTheTotals)
{
    {
        store::Store s;
        s.open(file);
        s.save(1, game(record::End::TimeUp, 200, {300, 320}));
        s.save(2, game(record::End::TimeUp, 300, {200, std::nullopt, 260}));
        s.save(3, game(record::End::GameOver, 100, {150}));
    }
    recording::Recorder recorder(file);
    recorder.start();
    const auto w = opened(&recorder);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("成绩记录"));
    auto* table = w->findChild<QTableWidget*>(QStringLiteral("best"));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 2) << "only completed games are ranked";
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("3")) << "the third game by its start";
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("1"));
    EXPECT_EQ(table->item(0, 2)->text(), QStringLiteral("300"));
    EXPECT_EQ(table->item(0, 5)->text(), QStringLiteral("3"));
    EXPECT_EQ(table->item(0, 6)->text(), QStringLiteral("230 毫秒"));
    EXPECT_EQ(table->item(1, 2)->text(), QStringLiteral("200"));

    QStringList texts;
    for (QLabel* l : w->findChildren<QLabel*>())
        if (!l->isHidden())
            texts << seen(l);
    const QString all = texts.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("总计：3 局，命中 6 次（计了时的 5 次），最快反应 150 毫秒，反应中位数 260 毫秒"))) << all.toStdString();
    // Of 180 ticks, 6 balls, all hit, and 174 rings, none struck: d′ with
    // the correction, z(6.5 / 7) − z(0.5 / 175).
    EXPECT_TRUE(all.contains(QStringLiteral("反应测验：蓝球亮了 6 个，打中 6 个（命中率 100.0%），放过 0 个；圆环亮了 174 个，"
                                            "点错 0 个（误点率 0.0%）；分辨力 4.23；慢了（500 毫秒或更久）0 次，"
                                            "猜的（不到 100 毫秒）0 次。")))
        << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("还没有成绩记录")));

    // Every control of the window, on every page, is named for assistive
    // technology.
    int named = 0;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        const bool ours = QByteArray(c->metaObject()->className()).startsWith("luokapo::");
        const bool control = qobject_cast<QLabel*>(c) || qobject_cast<QPushButton*>(c) || qobject_cast<QTabWidget*>(c);
        if (!(ours || control) || qobject_cast<platform::Teller*>(c))
            continue; // Qt's own insides: the tab bar's, the scroll area's; what tells of changes
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << c->metaObject()->className();
        ++named;
    }
    EXPECT_GE(named, 13); // every page's view, label and list, and the button
}

TEST_F(RecordsUi, BeforeAnyGameItSaysHowToMakeOne)
{
    recording::Recorder recorder(file);
    recorder.start();
    const auto w = opened(&recorder);
    bool told = false;
    for (QLabel* l : w->findChildren<QLabel*>())
        told |= !l->isHidden() && seen(l).startsWith(QStringLiteral("还没有成绩记录"))
            && seen(l).contains(QStringLiteral("开始"));
    EXPECT_TRUE(told);
    for (QTableWidget* t : w->findChildren<QTableWidget*>())
        EXPECT_EQ(t->rowCount(), 0);
}

TEST_F(RecordsUi, ItSaysWhatBecameOfADamagedFile)
{
    std::ofstream(file, std::ios::binary) << std::string(5000, 'x');
    recording::Recorder recorder(file);
    recorder.start();
    const auto w = opened(&recorder);
    QString status;
    QFont face;
    for (QLabel* l : w->findChildren<QLabel*>())
        if (!l->isHidden() && seen(l).contains(QStringLiteral("损坏")))
            status = seen(l), face = l->font();
    ASSERT_EQ(recorder.status().setAside.size(), 1u);
    EXPECT_TRUE(status.contains(QString::fromStdString(recorder.status().setAside[0]))) << status.toStdString();
    // The path in the words' own face, not the system's.
    EXPECT_EQ(face.family(), w->font().family());
}

// Under the totals, one sentence says what a reaction time is here, by how
// the last game was timed; with no game, nothing.
TEST(RecordsTiming, OneSentenceForHowTheLastGameWasTimed)
{
    RecordsWindow window(nullptr);
    const auto sentence = [&window] {
        for (QLabel* l : window.findChildren<QLabel*>())
            if (l->property("luokapoHeading").toString() == QStringLiteral("反应时间是怎么计的"))
                return l->isHidden() ? QString() : seen(l);
        return QStringLiteral("(no such label)");
    };
    recording::Snapshot snapshot;
    window.present(snapshot);
    EXPECT_TRUE(sentence().isEmpty());
    const std::pair<record::Onset, const char*> kinds[] = {
        {record::Onset::Server, "从蓝球画进窗口"},
        {record::Onset::Composited, "再晚一帧"},
        {record::Onset::Presented, "从蓝球出现在屏幕上"},
        {record::Onset::Delivered, "没有告诉游戏"},
    };
    std::vector<record::GameRecord> games;
    for (const auto& [onset, words] : kinds) {
        record::GameRecord g;
        g.end = record::End::TimeUp;
        g.onset = onset;
        games.push_back(g);
        snapshot.digest = std::make_shared<const stats::Digest>(stats::digestOf(games));
        window.present(snapshot);
        EXPECT_TRUE(sentence().startsWith(QStringLiteral("反应时间：")) && sentence().contains(QString::fromUtf8(words)))
            << sentence().toStdString();
    }
}

// The notice of a pause names the pause button by the words it then shows.
TEST(RecordsPause, TheNoticeNamesTheButtonAsItReads)
{
    RecordsWindow window(nullptr);
    window.tellGamePaused();
    QString notice;
    for (QLabel* l : window.findChildren<QLabel*>())
        if (seen(l).startsWith(QStringLiteral("游戏暂停了：")))
            notice = seen(l);
    EXPECT_EQ(notice, QStringLiteral("游戏暂停了：关上成绩记录后，点 “启动” 接着玩。"));
    EXPECT_EQ(assets::faceDescription(game::image::Resume), QStringLiteral("启动"));
}

// Counts past a thousand come in groups of three, as Chinese texts write them.
TEST(RecordsTotals, LargeCountsInGroupsOfThree)
{
    record::GameRecord g;
    g.end = record::End::TimeUp;
    g.hits.assign(220764, 300);
    g.cells.assign(g.hits.size(), 5);
    recording::Snapshot snapshot;
    snapshot.digest = std::make_shared<const stats::Digest>(stats::digestOf({g}));
    RecordsWindow window(nullptr);
    window.present(snapshot);
    QStringList texts;
    for (QLabel* l : window.findChildren<QLabel*>())
        texts << seen(l); // as the eye reads it
    EXPECT_TRUE(texts.join('\n').contains(QStringLiteral("总计：1 局，命中 220,764 次，"))) << texts.join('\n').toStdString();
    auto* board = window.findChild<recordsview::BoardHeat*>();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->accessibleDescription().contains(QStringLiteral("第 5 格 300 毫秒（220,764 次）")))
        << board->accessibleDescription().toStdString();
}

TEST(RecordsStatus, PlainWordsForEveryState)
{
    using State = store::StoreStatus::State;
    using store::Problem;
    EXPECT_TRUE(statusText({State::Ok, std::nullopt, {}}).isEmpty());
    EXPECT_TRUE(statusText({State::Unwritable, Problem::ofErrno(ENOSPC), {}}).contains(QStringLiteral("成绩没有保存：磁盘已满")));
    Problem failedWrite = Problem::ofErrno(EIO);
    failedWrite.whileWriting = true;
    EXPECT_EQ(statusText({State::Ok, failedWrite, {}}), QStringLiteral("成绩没能写入：磁盘读写出错。"));
    EXPECT_EQ(statusText({State::Ok, failedWrite, {}, 2}),
              QStringLiteral("成绩没能写入：磁盘读写出错。\n还有 2 局在等着写进记录文件：能写的时候，游戏会自己写进去。"));
    EXPECT_TRUE(statusText({State::Newer, Problem{Problem::Kind::Newer}, {}})
                    .contains(QStringLiteral("更新版本")));
    // Damaged where nothing can be moved: both, and the page does not call
    // the history empty.
    Problem stuck{Problem::Kind::Damaged, 0, "/x/luokapo"};
    stuck.damage = Problem::Damage::NotADatabase;
    EXPECT_EQ(statusText({State::Unwritable, stuck, {}}),
              QStringLiteral("成绩没有保存：记录文件已损坏（不是能读的数据库文件），而且无法把它移到一旁：文件夹 /x/luokapo 不可写入。游戏照常进行。"));
    RecordsWindow window(nullptr);
    recording::Snapshot snapshot;
    snapshot.status = {State::Unwritable, stuck, {}};
    window.present(snapshot);
    for (QLabel* l : window.findChildren<QLabel*>())
        EXPECT_FALSE(!l->isHidden() && seen(l).contains(QStringLiteral("还没有成绩记录"))) << seen(l).toStdString();
    EXPECT_TRUE(window.findChild<QTabWidget*>()->isHidden()) << "pages that would say there are no games";
    snapshot.status = {State::Ok, std::nullopt, {}};
    window.present(snapshot);
    EXPECT_FALSE(window.findChild<QTabWidget*>()->isHidden());
    const QString two = statusText({State::Ok, std::nullopt, {"/x/records.sqlite.damaged-1", "/x/records.sqlite.damaged-2"}});
    EXPECT_TRUE(two.contains(QStringLiteral("/x/records.sqlite.damaged-1")) && two.contains(QStringLiteral("/x/records.sqlite.damaged-2")))
        << two.toStdString();
}

#ifdef LUOKAPO_TEST_SCALE_FACTOR
// At a pixel ratio of 2 the window is drawn at twice the detail, not
// enlarged: neighbouring device pixels differ where a 1x picture could not.
TEST_F(RecordsUi, CrispAtTwiceTheDensity)
{
    ASSERT_DOUBLE_EQ(qApp->devicePixelRatio(), 2.0);
    {
        store::Store s;
        s.open(file);
        s.save(1, game(record::End::TimeUp, 500, {230, 250, 251, 290, 420}));
    }
    recording::Recorder recorder(file);
    recorder.start();
    const auto w = opened(&recorder);
    w->resize(w->sizeHint());
    const QImage shot = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shot.size(), w->size() * 2);
    int split = 0; // 2x2 device-pixel blocks whose pixels are not all one colour
    for (int y = 0; y + 1 < shot.height(); y += 2)
        for (int x = 0; x + 1 < shot.width(); x += 2) {
            const QRgb p = shot.pixel(x, y);
            split += (shot.pixel(x + 1, y) != p || shot.pixel(x, y + 1) != p || shot.pixel(x + 1, y + 1) != p) ? 1 : 0;
        }
    EXPECT_GT(split, 500);
}
#endif

} // namespace
} // namespace luokapo::ui
