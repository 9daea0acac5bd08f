// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// A game's page as the player meets it: opened from the records window's
// lists and from a game's dot on 进步, its figures, its course, and its
// replay played by the rules to the recorded board and score, at its pace
// or a tick at a time; a game kept before events were, and a course the
// rules part from, each said plainly; every control named.

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>

#include "pixels.h"
#include "shown_text.h"
#include "record/packedcourse.h"
#include "tools/madeup/madeup.h"
#include "recording/recorder.h"
#include "recordsview/gamepage.h"
#include "recordsview/gametimeline.h"
#include "recordsview/progresschart.h"
#include "recordsview/recordslook.h"
#include "recordsview/recordswindow.h"
#include "recordsview/replayboard.h"
#include "stats/course.h"
#include "store/store.h"

namespace luokapo::recordsview {
namespace {

namespace fs = std::filesystem;
using test::pixelsNear;
using record::Event;
using record::GameRecord;
using test::shownText;
using record::End;
using record::PressTime;

GamePage* pageOf(QWidget* w)
{
    auto* page = w->findChild<GamePage*>();
    if (page && !page->loaded()) {
        QSignalSpy shown(page, &GamePage::shown);
        EXPECT_TRUE(shown.wait(5000));
    }
    return page;
}

class GamePages : public ::testing::Test {
protected:
    GamePages()
    {
        folder = fs::temp_directory_path() / ("luokapo-page-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        store::Store s;
        s.open((folder / "records.sqlite").string());
        for (unsigned i = 0; i < 3; ++i) {
            GameRecord g = madeup::madeUpGame(i + 1, i == 2 ? 300 : 0);
            s.save(i + 1, g);
            kept.push_back(g);
        }
        recorder = std::make_unique<recording::Recorder>((folder / "records.sqlite").string());
        recorder->start();
        window = std::make_unique<RecordsWindow>(recorder.get());
        if (!window->loaded()) {
            QSignalSpy shown(window.get(), &RecordsWindow::shown);
            EXPECT_TRUE(shown.wait(5000));
        }
        window->show();
        QApplication::processEvents();
    }
    ~GamePages() override
    {
        window.reset();
        recorder.reset();
        fs::remove_all(folder);
    }

    fs::path folder;
    std::vector<GameRecord> kept;
    std::unique_ptr<recording::Recorder> recorder;
    std::unique_ptr<RecordsWindow> window;
};

TEST_F(GamePages, ARowOfTheRecentGamesOpensItsPageAndItsReplayEndsOnTheRecord)
{
    auto* pages = window->findChild<QTabWidget*>();
    auto* table = window->findChild<QTableWidget*>(QStringLiteral("recent"));
    ASSERT_TRUE(pages && table);
    pages->setCurrentIndex(3);
    QApplication::processEvents();
    ASSERT_EQ(table->rowCount(), 3);
    // The newest game heads the list: the one with 300 carried in.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(0, 2)).center());
    GamePage* page = pageOf(window.get());
    ASSERT_NE(page, nullptr) << "a click on a row opens its game";
    const GameRecord& g = kept[2];
    const stats::Figures f = stats::figures(g);
    const QString words = shownText(page);
    EXPECT_TRUE(words.contains(QStringLiteral("分数：%1（开始时带入 300，这一局挣到 %2）").arg(g.score).arg(g.score - 300)))
        << words.toStdString();
    EXPECT_TRUE(words.contains(QStringLiteral("蓝球：出现 %1 个，打中 %2 个（命中率 ").arg(*f.ballsShown).arg(f.ballsHit))
                && words.contains(QStringLiteral("圆环：出现 %1 个，打到 %2 个（误点率 ").arg(*f.ringsShown).arg(f.ringsStruck)))
        << words.toStdString();
    EXPECT_TRUE(words.contains(QStringLiteral("猜的：%1 次").arg(f.guesses))) << words.toStdString();
    EXPECT_TRUE(page->findChild<GameTimeline*>()->isVisibleTo(page));

    // A tick at a time to the end: the rules' last board is the recorded one.
    ASSERT_TRUE(page->replaying());
    auto* step = page->findChild<QPushButton*>();
    for (QPushButton* b : page->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("一拍"))
            step = b;
    int clicks = 0;
    while (!page->replaying()->atEnd() && clicks++ < 100)
        QTest::mouseClick(step, Qt::LeftButton);
    ASSERT_TRUE(page->replaying()->atEnd());
    EXPECT_EQ(page->replaying()->game().state.fen, g.score);
    EXPECT_EQ(page->replaying()->game().state.shijian, 60);
    EXPECT_FALSE(page->replaying()->mismatch());
    EXPECT_TRUE(shownText(page).contains(QStringLiteral("重放完了：%1 分，和记下的一样。").arg(g.score)));
    // The board tells assistive technology what it shows: the score as the
    // player saw it, and the lit cell.
    const QString board = page->findChild<ReplayBoard*>()->accessibleDescription();
    EXPECT_TRUE(board.startsWith(QStringLiteral("您的分数 ") + QString::fromStdString(game::numtext(g.score)) + u'；'))
        << board.toStdString();
    EXPECT_FALSE(shownText(page).contains(QStringLiteral("不一样")));

    // Every control of the page is named for assistive technology.
    int named = 0;
    for (QWidget* c : page->findChildren<QWidget*>()) {
        const bool ours = QByteArray(c->metaObject()->className()).startsWith("luokapo::");
        if (!(ours || qobject_cast<QLabel*>(c) || qobject_cast<QPushButton*>(c)) || qobject_cast<platform::Teller*>(c))
            continue; // what tells of changes has words only as it tells them
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(c)->text(QAccessible::Name).isEmpty())
            << c->metaObject()->className();
        ++named;
    }
    EXPECT_GE(named, 14);
    page->close();
    QApplication::processEvents();
}

// A course kept but bent since does not decode: the page says so, with the
// game's figures, and plays nothing.
TEST_F(GamePages, ACourseThatDoesNotDecodeIsSaidSo)
{
    recorder->query([](const store::Store&) {}); // the window's reads are done
    ASSERT_TRUE(recorder->flush(std::chrono::seconds(5)));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "records.sqlite").c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 2000);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE courses SET course = substr(course, 1, length(course) - 1) || x'00' "
                               "WHERE game_id = 1",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    window->openGame(0); // the oldest
    GamePage* page = pageOf(window.get());
    ASSERT_TRUE(page);
    if (!page->loaded()) {
        QSignalSpy read(page, &GamePage::shown);
        ASSERT_TRUE(read.wait(5000));
    }
    const QString words = shownText(page);
    EXPECT_TRUE(words.contains(QStringLiteral("这一局的经过读不出来：记下的经过坏了。"))) << words.toStdString();
    EXPECT_FALSE(page->findChild<GameTimeline*>()->isVisibleTo(page));
    EXPECT_FALSE(page->replaying());
}

// A game played by rules this version of the game does not have: its page
// says so plainly and shows its figures, and nothing is played by these.
TEST_F(GamePages, ACourseOfOtherRulesIsSaidSoAndNotPlayed)
{
    recorder->query([](const store::Store&) {}); // the window's reads are done
    ASSERT_TRUE(recorder->flush(std::chrono::seconds(5)));
    const record::Bytes other = record::pack(kept[0].events, game::kRulesVersion + 1);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "records.sqlite").c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* put = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE courses SET course = ? WHERE game_id = 1", -1, &put, nullptr), SQLITE_OK);
    sqlite3_bind_blob(put, 1, other.data(), static_cast<int>(other.size()), SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(put), SQLITE_DONE);
    sqlite3_finalize(put);
    sqlite3_close(db);
    window->openGame(0); // the oldest
    GamePage* page = pageOf(window.get());
    ASSERT_TRUE(page);
    const QString words = shownText(page);
    EXPECT_TRUE(words.contains(QStringLiteral("这一局是按第 %1 版规则玩的，这一版游戏没有那一版规则")
                                   .arg(game::kRulesVersion + 1)))
        << words.toStdString();
    EXPECT_TRUE(words.contains(QStringLiteral("分数：%1").arg(kept[0].score))) << "its figures";
    EXPECT_FALSE(words.contains(QStringLiteral("坏了"))) << "not told as damage";
    EXPECT_FALSE(page->findChild<GameTimeline*>()->isVisibleTo(page));
    EXPECT_FALSE(page->replaying());
}

// A long history keeps only its last and best games whole in the records
// window: any other game, chosen on 进步, is read from the file for its page.
TEST(GamePageOfALongHistory, AGameTheListsDoNotHoldIsReadForItsPage)
{
    const fs::path folder = fs::temp_directory_path() / ("luokapo-long-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::vector<GameRecord> games;
    {
        store::Store s;
        s.open((folder / "records.sqlite").string());
        for (unsigned i = 0; i < 30; ++i) {
            GameRecord g = madeup::madeUpGame(i + 1);
            g.end = record::End::Back; // none among the best ten
            g.events.back().end = record::End::Back;
            g.began = 1797000000 + 100 * i;
            ASSERT_TRUE(s.save(i + 1, g));
            games.push_back(g);
        }
    }
    recording::Recorder recorder((folder / "records.sqlite").string());
    recorder.start();
    {
        RecordsWindow window(&recorder);
        if (!window.loaded()) {
            QSignalSpy shown(&window, &RecordsWindow::shown);
            ASSERT_TRUE(shown.wait(5000));
        }
        window.show();
        // The third game played, not among the last twenty: chosen by its
        // number on 进步.
        auto* number = window.findChild<QSpinBox*>();
        auto* open = window.findChild<QPushButton*>(QStringLiteral("openNumbered"));
        ASSERT_TRUE(number && open);
        EXPECT_EQ(number->maximum(), 30);
        number->setValue(3);
        open->click();
        QElapsedTimer waited;
        waited.start();
        while (!pageOf(&window) && waited.elapsed() < 5000)
            QTest::qWait(10);
        GamePage* page = pageOf(&window);
        ASSERT_TRUE(page) << "the game was never read for its page";
        if (!page->loaded()) {
            QSignalSpy read(page, &GamePage::shown);
            ASSERT_TRUE(read.wait(5000));
        }
        ASSERT_TRUE(page->replaying());
        while (!page->replaying()->atEnd())
            page->stepTick();
        EXPECT_FALSE(page->replaying()->mismatch());
        EXPECT_EQ(page->replaying()->record().score, games[2].score);
        EXPECT_EQ(page->replaying()->events().size(), games[2].events.size());
    }
    recorder.finish(std::chrono::seconds(5));
    fs::remove_all(folder);
}

TEST_F(GamePages, TheBestTenAndADotOnProgressOpenTheirGames)
{
    auto* pages = window->findChild<QTabWidget*>();
    auto* best = window->findChild<QTableWidget*>(QStringLiteral("best"));
    pages->setCurrentIndex(4);
    QApplication::processEvents();
    ASSERT_GE(best->rowCount(), 1);
    // From the keyboard too: Enter on the first row.
    best->setFocus();
    best->setCurrentCell(0, 0);
    QTest::keyClick(best, Qt::Key_Return);
    GamePage* page = pageOf(window.get());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->windowTitle().startsWith(QStringLiteral("这一局：")));
    page->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    pages->setCurrentIndex(1);
    QApplication::processEvents();
    auto* chart = window->findChild<ProgressChart*>();
    chart->grab(); // drawn once, so that its games lie where they are drawn
    const std::optional<double> x = chart->columnOf(1);
    ASSERT_TRUE(x);
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(static_cast<int>(*x), chart->height() / 2));
    page = pageOf(window.get());
    ASSERT_NE(page, nullptr) << "a click on a game's column opens it";
    const QString words = shownText(page);
    EXPECT_TRUE(words.contains(QStringLiteral("分数：%1\n").arg(kept[1].score))) << words.toStdString();
}

// A short course: three ticks within a second, a hit on the first.
GameRecord shortGame()
{
    GameRecord g;
    g.began = 1797300000;
    g.end = record::End::Exit;
    Event b = Event::beginning(Event::Began::Start);
    b.interval = 2000;
    g.events.push_back(b);
    const double draws[][2] = {{0.9, 0.05}, {0.2, 0.5}, {0.9, 0.95}};
    game::Game rules;
    game::start(rules, game::StartForm::Button);
    struct Fixed final : game::RandomSource {
        std::vector<float> v;
        float next() override
        {
            const float f = v.front();
            v.erase(v.begin());
            return f;
        }
    };
    for (int i = 0; i < 3; ++i) {
        Fixed d;
        d.v = {static_cast<float>(draws[i][0]), static_cast<float>(draws[i][1])};
        game::tick(rules, d);
        Event t = Event::of(Event::Kind::Tick);
        t.atMs = 100 + 200 * i;
        t.draw1 = static_cast<float>(draws[i][0]);
        t.draw2 = static_cast<float>(draws[i][1]);
        t.cell = rules.state.oo;
        t.ball = rules.state.qq == game::kTrue;
        t.score = rules.state.fen;
        t.highest = rules.state.tfen;
        t.interval = rules.board.interval;
        g.events.push_back(t);
        if (i == 0) {
            game::strike(rules, rules.state.oo);
            Event p = Event::pressed(PressTime::WindowSystem);
            p.atMs = 250;
            p.cell = rules.state.oo;
            p.ball = true;
            p.score = rules.state.fen;
            p.highest = rules.state.tfen;
            g.events.push_back(p);
            g.hits.emplace_back(150);
            g.cells.emplace_back(rules.state.oo + 1);
        }
    }
    Event e = Event::ended(End::Exit);
    e.atMs = 700;
    g.events.push_back(e);
    g.score = rules.state.fen;
    g.highest = rules.state.tfen;
    g.ticks = 3;
    g.level = rules.state.k;
    g.missed = 1;
    return g;
}

// Every tick has a slot of its own, as wide as every other, however fast
// the last ones came; a click, the arrow keys, Home, End and 退一拍 move the
// replay there, paused; a tick's values are in words.
TEST(GamePage, TheCourseIsReadTickByTickAndChoosesWhereTheReplayStands)
{
    const GameRecord whole = madeup::madeUpGame(7);
    GamePage page(whole, nullptr);
    page.resize(720, 700);
    page.show();
    auto* timeline = page.findChild<GameTimeline*>();
    ASSERT_TRUE(timeline && timeline->isVisible());
    const int ticks = whole.ticks;
    ASSERT_GE(ticks, 50);
    const double slot = timeline->slotCentre(1) - timeline->slotCentre(0);
    EXPECT_GE(slot, 8.0) << "a tick's marks need a slot of their own";
    for (int i = 0; i < ticks; ++i) {
        EXPECT_NEAR(timeline->slotCentre(i + 1) - timeline->slotCentre(i), slot, 1e-6);
        EXPECT_EQ(timeline->tickAt(timeline->slotCentre(i)), i);
    }
    EXPECT_EQ(timeline->tickAt(timeline->slotCentre(ticks - 1) + slot), std::nullopt) << "the axis ends with the game";
    EXPECT_TRUE(timeline->tickWords(ticks - 1).startsWith(QStringLiteral("第 %1 拍（第 ").arg(ticks)));

    const auto standsAt = [&page] { return page.replaying()->game().state.shijian; };
    QTest::mouseClick(timeline, Qt::LeftButton, {}, QPoint(int(timeline->slotCentre(ticks - 10)), timeline->height() / 2));
    EXPECT_EQ(standsAt(), ticks - 9);
    EXPECT_FALSE(page.playing());
    QTest::keyClick(timeline, Qt::Key_Left);
    EXPECT_EQ(standsAt(), ticks - 10);
    QTest::keyClick(timeline, Qt::Key_End);
    EXPECT_EQ(standsAt(), ticks);
    QTest::keyClick(timeline, Qt::Key_Home);
    EXPECT_EQ(standsAt(), 1);
    auto* back = page.findChild<QPushButton*>(QString(), Qt::FindChildrenRecursively);
    for (QPushButton* b : page.findChildren<QPushButton*>())
        if (b->accessibleName() == QStringLiteral("重放退一拍"))
            back = b;
    ASSERT_EQ(back->accessibleName(), QStringLiteral("重放退一拍"));
    back->click();
    EXPECT_EQ(standsAt(), 0);
    EXPECT_FALSE(back->isEnabled()) << "nothing before the beginning";
    // The slowest speed waits four times the game's own time.
    page.setSpeed(0.25);
    page.play();
    EXPECT_EQ(page.scheduledMs(), std::lround(whole.events[1].atMs / 0.25));
}

// However narrow the page, a line never ends inside a word the player reads
// as one.
TEST(GamePage, NoLineBreaksInsideAWord)
{
    const QString words = figuresText(madeup::madeUpGame(5, 300));
    const QString shown = look::unbroken(words);
    EXPECT_EQ(QString(shown).remove(QChar(0x2060)), words) << "the words themselves are unchanged";
    for (const int width : {160, 200, 260, 330, 420}) {
        QTextLayout layout(shown, look::font(10));
        QTextOption wrap;
        wrap.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(wrap);
        layout.beginLayout();
        std::vector<int> ends;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ends.push_back(line.textStart() + line.textLength());
        }
        layout.endLayout();
        for (const char* word : {"分辨力", "中位数", "毫秒", "命中率", "误点率"}) {
            const QString w = look::unbroken(QString::fromUtf8(word));
            for (qsizetype at = shown.indexOf(w); at >= 0; at = shown.indexOf(w, at + 1))
                for (const int end : ends)
                    EXPECT_FALSE(end > at && end < at + w.size()) << word << " broken at width " << width;
        }
    }
}

TEST(GamePage, PlaysAtItsPaceAndStopsWhenPaused)
{
    const GameRecord g = shortGame();
    for (const double speed : {2.0, 1.0, 0.5}) {
        SCOPED_TRACE(speed);
        GamePage page(g, nullptr);
        page.show();
        ASSERT_TRUE(page.replaying());
        page.setSpeed(speed);
        QSignalSpy ended(&page, &GamePage::replayEnded);
        page.play();
        EXPECT_TRUE(page.playing());
        ASSERT_TRUE(ended.wait(10000)) << "the replay never came to its end";
        EXPECT_FALSE(page.playing());
        EXPECT_EQ(page.replaying()->game().state.fen, g.score);
        EXPECT_EQ(page.replaying()->game().state.shijian, 3);
    }
    // What is scheduled: the first event at its own time over the speed;
    // paused, nothing, and nothing moves.
    GamePage page(g, nullptr);
    const int first = g.events[1].atMs;
    for (const double speed : {2.0, 1.0, 0.5}) {
        page.setSpeed(speed);
        page.play();
        EXPECT_EQ(page.scheduledMs(), std::lround(first / speed)) << speed;
        page.pause();
        EXPECT_EQ(page.scheduledMs(), std::nullopt);
        page.rewind();
    }
    const std::size_t at = page.replaying()->position();
    QCoreApplication::processEvents();
    EXPECT_EQ(page.replaying()->position(), at);
    EXPECT_FALSE(page.playing());
}

// The timeline's colours: hits in the records' blue, guesses in orange, a
// ring struck in red, the pace in yellow, the still stretch as a pale band;
// nothing of them on an empty course.
TEST(GamePage, TheTimelineDrawsEachFateInItsColour)
{
    GameTimeline empty;
    empty.setCourse({});
    EXPECT_EQ(pixelsNear(empty, look::kSoftBlue), 0);
    EXPECT_EQ(pixelsNear(empty, kGuessColour), 0);

    using F = stats::CourseTick::Fate;
    stats::Course c;
    c.lengthMs = 10000;
    for (int i = 0; i < 8; ++i)
        c.ticks.push_back({1000 * i, i % 9, true, 2000 - 20 * i, F::Hit, 300});
    GameTimeline hits;
    hits.setCourse(c);
    const int blue = pixelsNear(hits, look::kSoftBlue);
    EXPECT_GT(blue, 400) << "eight bars of 300 ms";
    const int key = pixelsNear(hits, kGuessColour); // the key's mark for a guess, alone
    EXPECT_GT(key, 0);
    EXPECT_LT(key, 120);
    EXPECT_GT(pixelsNear(hits, look::kYellow), 100) << "the pace";

    c.ticks[3].reactionMs = 80; // a guess
    c.ticks[5] = {5000, 2, false, 1900, F::Struck, std::nullopt};
    c.stopped = {{6200, 8800}};
    GameTimeline marked;
    marked.setCourse(c);
    EXPECT_GT(pixelsNear(marked, kGuessColour), key + 30) << "the guess's bar and its mark";
    EXPECT_GT(pixelsNear(marked, fateColour(F::Struck)), 10) << "the ring struck";
    EXPECT_LT(pixelsNear(marked, look::kSoftBlue), blue) << "fewer blue bars";
    EXPECT_NE(marked.accessibleDescription().indexOf(QStringLiteral("打到圆环 1 次")), -1)
        << marked.accessibleDescription().toStdString();
    EXPECT_NE(marked.accessibleDescription().indexOf(QStringLiteral("暂停 1 次")), -1);
}

TEST(GamePage, AnOldGameAndAReplayThatPartsFromTheRecordSaySo)
{
    GameRecord old = shortGame();
    old.events.clear();
    {
        GamePage page(old, nullptr);
        page.show();
        QApplication::processEvents();
        EXPECT_TRUE(shownText(&page).contains(QStringLiteral("这一局是旧版本的游戏记下的"))) << shownText(&page).toStdString();
        EXPECT_FALSE(page.findChild<GameTimeline*>()->isVisibleTo(&page));
        EXPECT_FALSE(page.replaying());
        EXPECT_TRUE(shownText(&page).contains(QStringLiteral("蓝球：打中 1 个，漏掉 1 个；打到圆环 0 个")));
    }
    // Told as the page opens, before any playing, with the tick and what
    // each side made there.
    GameRecord parted = shortGame();
    parted.events[1].draw1 = 0.1; // the first tick's ball a ring: the hit becomes a ring struck
    GamePage page(parted, nullptr);
    page.show();
    QApplication::processEvents();
    EXPECT_EQ(page.replaying()->position(), 1u);
    const QString words = shownText(&page);
    EXPECT_TRUE(words.contains(QStringLiteral("重放和记下的这一局在第 1 拍不一样：记下的是蓝球，规则出的是圆环。")))
        << words.toStdString();
    while (!page.replaying()->atEnd())
        page.stepTick();
    EXPECT_TRUE(page.replaying()->mismatch());
    EXPECT_TRUE(shownText(&page).contains(QStringLiteral("和记下的"))) << shownText(&page).toStdString();
}

} // namespace
} // namespace luokapo::recordsview
