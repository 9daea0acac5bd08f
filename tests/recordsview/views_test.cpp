// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The records window's views one by one: the axes' ticks, the progress
// chart, the board's cells, the two lists with their 新纪录 marks, the
// steadiness line; each with its empty state, each drawn in the game's
// colours where its data says.

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "recordsview/boardheat.h"
#include "recordsview/gamelists.h"
#include "recordsview/histogram.h"
#include "recordsview/progresschart.h"
#include "recordsview/recordslook.h"
#include "recordsview/recordswindow.h"
#include "pixels.h"

namespace luokapo::recordsview {
namespace {

using record::End;
using record::GameRecord;
using test::pixelsNear;

GameRecord played(End end, int score, std::vector<int> times, int cell = 5)
{
    static std::int64_t began = 1797194236;
    GameRecord g;
    g.began = began += 600;
    g.ended = g.began + 100;
    g.end = end;
    g.score = score;
    g.highest = score;
    g.ticks = 60;
    for (const int t : times) {
        g.hits.emplace_back(t);
        g.cells.emplace_back(cell);
    }
    return g;
}

// How many pixels inside `w`'s edges, drawn, are far from `background`:
// what is written or drawn on it.
int inked(QWidget& w, const QColor& background)
{
    if (w.size() != w.sizeHint() && w.isWindow())
        w.resize(w.sizeHint());
    const QImage shot = w.grab(w.rect().adjusted(12, 12, -12, -12)).toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            n += std::abs(c.red() - background.red()) + std::abs(c.green() - background.green())
                    + std::abs(c.blue() - background.blue()) > 90
                ? 1
                : 0;
        }
    return n;
}

TEST(RecordsViews, AxesHaveRoundReadableTicks)
{
    struct Case {
        double lo, hi;
        int most;
        std::vector<double> ticks;
    };
    const Case cases[] = {
        {0, 37, 5, {0, 10, 20, 30, 40}},
        {0, 1, 5, {0, 1}},            // one count: no half counts
        {0, 500, 8, {0, 100, 200, 300, 400, 500}},
        {-600, 900, 5, {-1000, -500, 0, 500, 1000}},
        {1, 10000, 8, {0, 2000, 4000, 6000, 8000, 10000}},
    };
    for (const Case& c : cases) {
        const look::Scale s = look::scale(c.lo, c.hi, c.most);
        EXPECT_EQ(s.ticks, c.ticks) << c.lo << ".." << c.hi;
        EXPECT_LE(s.lo, c.lo);
        EXPECT_GE(s.hi, c.hi);
    }
}

TEST(RecordsViews, TheProgressChartFollowsTheGamesInOrder)
{
    ProgressChart chart;
    chart.setGames(stats::Digest{});
    EXPECT_EQ(chart.accessibleDescription(), QStringLiteral("还没有成绩记录"));
    EXPECT_EQ(pixelsNear(chart, look::kYellow), 0);
    EXPECT_GT(inked(chart, look::kDeep), 200) << "the empty state says so";

    std::vector<GameRecord> games;
    for (int i = 0; i < 12; ++i)
        games.push_back(played(End::TimeUp, 100 * i, {400 - 10 * i, 410 - 10 * i, 390 - 10 * i}));
    chart.setGames(stats::digestOf(games));
    EXPECT_TRUE(chart.accessibleDescription().contains(QStringLiteral("共 12 局")));
    EXPECT_TRUE(chart.accessibleDescription().contains(QStringLiteral("290 毫秒"))) // the last game's median
        << chart.accessibleDescription().toStdString();
    EXPECT_GT(pixelsNear(chart, look::kYellow), 100) << "the running median";
    EXPECT_GT(pixelsNear(chart, look::kCyan), 20) << "each game's median";
    EXPECT_GT(pixelsNear(chart, look::kSoftBlue), 500) << "the scores";

    // One game: its dot and its score inside the axes, not on their ends.
    chart.setGames(stats::digestOf({played(End::TimeUp, 1200, {300, 320, 310})}));
    EXPECT_GT(pixelsNear(chart, look::kSoftBlue), 300) << "the one game's score";
    EXPECT_GT(pixelsNear(chart, look::kCyan), 20) << "the one game's median";
    const look::Scale one = gamesScale(1);
    EXPECT_LT(one.lo, 1);
    EXPECT_GT(one.hi, 1);

    // Ten thousand games: every game's dot still shows in a panel of its
    // own, the scores below.
    games.clear();
    for (int i = 0; i < 10000; ++i)
        games.push_back(played(End::TimeUp, 100 * (i % 40), {250 + i % 97, 260 + i % 89, 270}));
    chart.resize(640, 320);
    chart.setGames(stats::digestOf(games));
    EXPECT_GT(pixelsNear(chart, look::kCyan), 2000) << "the games' medians";
    EXPECT_GE(gamesScale(10000).hi, 10000);
    // All played at once: grouped by hundreds, the latest 20 alone. A group
    // clicked opens out into its games, and a game of it opens the game.
    ASSERT_EQ(chart.columns().by, stats::GroupedBy::Hundred);
    EXPECT_EQ(chart.columns().columns.size(), 100u + 20u);
    QSignalSpy opened(&chart, &ProgressChart::groupOpened), chosen(&chart, &ProgressChart::gameChosen);
    const auto click = [&chart](std::size_t game) {
        const std::optional<double> x = chart.columnOf(game);
        ASSERT_TRUE(x) << game;
        QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(static_cast<int>(std::lround(*x)), chart.height() / 3));
        chart.grab(); // drawn as it now stands
    };
    click(150);
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(chart.shown(), (std::pair<std::size_t, std::size_t>(100, 200)));
    EXPECT_EQ(chart.columns().by, stats::GroupedBy::Game);
    click(123);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).value<std::size_t>(), 123u);
    // The last of them, alone already, opens at once.
    chart.setRange(ProgressChart::Range::All);
    chart.grab();
    click(9999);
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen.at(1).at(0).value<std::size_t>(), 9999u);
    chart.setRange(ProgressChart::Range::Last50);
    EXPECT_EQ(chart.shown(), (std::pair<std::size_t, std::size_t>(9950, 10000)));

    // A game over's score takes at most a fifth of the score axis.
    const look::Scale score = scoreScale(-2000, 3900);
    EXPECT_LE(-score.lo / (score.hi - score.lo), 0.25);
    EXPECT_EQ(scoreScale(0, 3900).lo, 0);
    EXPECT_EQ(scoreScale(-200, 3900).lo, -1000); // round steps below zero as above
    EXPECT_EQ(scoreScale(-200, 3900).ticks.front(), -1000);
}

TEST(RecordsViews, TheBoardShowsEachCellsTime)
{
    // The scale in round milliseconds around the cells, 300 ms at least.
    struct Case {
        double fastest, slowest, lo, hi;
    };
    for (const Case& c : {Case{200, 230, 200, 500}, Case{212, 388, 200, 500}, Case{180, 620, 150, 650}, Case{300, 300, 300, 600}}) {
        const HeatScale s = heatScale(c.fastest, c.slowest);
        EXPECT_EQ(s.lo, c.lo) << c.fastest << "–" << c.slowest;
        EXPECT_EQ(s.hi, c.hi) << c.fastest << "–" << c.slowest;
    }
    const HeatScale s{200, 500};
    EXPECT_EQ(heatColour(200, s), look::kYellow);
    EXPECT_EQ(heatColour(500, s), look::kBlue);
    EXPECT_EQ(heatColour(350, s), look::kCyan);
    // A small spread looks small: 30 ms apart is not yellow against blue.
    EXPECT_NE(heatColour(230, heatScale(200, 230)), look::kBlue);

    BoardHeat board;
    board.setGames(stats::Digest{});
    EXPECT_EQ(board.accessibleDescription(), QStringLiteral("还没有记下格子的命中"));
    EXPECT_EQ(pixelsNear(board, look::kYellow), 0);

    std::vector<GameRecord> many;
    for (int i = 0; i < 10; ++i) {
        many.push_back(played(End::TimeUp, 100, {200, 200}, 1));
        many.push_back(played(End::Back, 0, {500}, 9));
    }
    board.setGames(stats::digestOf(many));
    EXPECT_EQ(board.cells()[0].medianMs, 200);
    EXPECT_EQ(board.cells()[8].hits, kFewHits);
    EXPECT_TRUE(board.accessibleDescription().contains(QStringLiteral("第 1 格 200 毫秒（20 次）")))
        << board.accessibleDescription().toStdString();
    EXPECT_GT(pixelsNear(board, look::kYellow), 500) << "the quickest cell";
    const int blue = pixelsNear(board, look::kBlue);
    EXPECT_GT(blue, 500) << "the slowest cell";
    // One hit on it: the slow cell is told apart, pale, not in full blue.
    board.setGames(stats::digestOf({played(End::TimeUp, 100, {200, 220}, 1), played(End::Back, 0, {500}, 9)}));
    EXPECT_EQ(board.cells()[8].hits, 1);
    EXPECT_LT(pixelsNear(board, look::kBlue), blue / 4) << "a cell of one hit in full colour";
}

TEST(RecordsViews, TheListsMarkNewBests)
{
    std::vector<GameRecord> games = {
        played(End::TimeUp, 500, {300, 300, 300, 300, 300}),
        played(End::TimeUp, 800, {250, 250, 250, 250, 250}), // best score and best median
        played(End::GameOver, -200, {}),
    };
    games.push_back(played(End::TimeUp, 900, {400}));
    games.back().carried = 600; // 300 won: no new best
    for (int i = 0; i < 20; ++i)
        games.push_back(played(End::Exit, 100, {350}));
    GameTable best(GameTable::Kind::Best);
    best.setGames(stats::digestOf(games));
    ASSERT_EQ(best.rowCount(), 3);
    EXPECT_EQ(best.item(0, 2)->text(), QStringLiteral("800"));
    EXPECT_EQ(best.item(0, 0)->text(), QStringLiteral("2")) << "the game's number in the order played";
    // In words in the list, whole in the cell's tip and for a screen
    // reader; figures read from the right.
    EXPECT_EQ(best.item(0, 7)->text(), QStringLiteral("最高分、最快中位数"));
    EXPECT_EQ(best.item(0, 7)->data(Qt::AccessibleTextRole).toString(), QStringLiteral("新纪录：分数、反应中位数"));
    EXPECT_TRUE(best.item(0, 7)->toolTip().startsWith(QStringLiteral("新纪录：分数、反应中位数")));
    for (const int c : {0, 1, 2, 3, 5, 6})
        EXPECT_TRUE(best.item(0, c)->textAlignment() & Qt::AlignRight) << "column " << c;
    EXPECT_TRUE(best.item(0, 4)->textAlignment() & Qt::AlignLeft) << "the date";
    EXPECT_EQ(best.item(1, 2)->text(), QStringLiteral("500"));
    EXPECT_EQ(best.item(2, 2)->text(), QStringLiteral("900（带入 600）")) << "ranked by the 300 won";
    EXPECT_EQ(best.item(2, 0)->text(), QStringLiteral("4"));
    EXPECT_EQ(best.item(2, 7)->text(), QString());

    GameTable recent(GameTable::Kind::Recent);
    recent.setGames(stats::digestOf(games));
    ASSERT_EQ(recent.rowCount(), 20);
    EXPECT_EQ(recent.item(0, 2)->text(), QStringLiteral("退出游戏")) << "newest first";
    EXPECT_EQ(recent.item(0, 0)->text(), QStringLiteral("24"));
    games.resize(4);
    recent.setGames(stats::digestOf(games));
    ASSERT_EQ(recent.rowCount(), 4);
    EXPECT_EQ(recent.item(1, 2)->text(), QStringLiteral("分数扣光"));
    EXPECT_EQ(recent.item(2, 8)->text(), QStringLiteral("最高分、最快中位数"));
    // The columns across the list's whole width, none below its words.
    recent.resize(1000, 400);
    recent.show();
    QApplication::processEvents();
    int across = 0;
    for (int c = 0; c < recent.columnCount(); ++c) {
        EXPECT_GE(recent.columnWidth(c), recent.horizontalHeader()->sectionSizeHint(c)) << "column " << c;
        across += recent.columnWidth(c);
    }
    EXPECT_GE(across, recent.viewport()->width());
    EXPECT_LE(across, recent.viewport()->width() + recent.columnCount());
    EXPECT_EQ(recent.item(3, 2)->text(), QStringLiteral("时间到"));
    EXPECT_EQ(recent.item(3, 7)->text(), QStringLiteral("300 毫秒"));

    for (const auto end : {End::TimeUp, End::GameOver, End::Back, End::Restart, End::Start, End::Exit, End::Interrupted})
        EXPECT_FALSE(endText(end).contains(QRegularExpression(QStringLiteral("[A-Za-z]"))));
    EXPECT_EQ(endText(std::nullopt), QStringLiteral("意外中断"));
    // The two ways to begin again say what became of the score.
    EXPECT_TRUE(endText(End::Restart).contains(QStringLiteral("分数清零")));
    EXPECT_TRUE(endText(End::Start).contains(QStringLiteral("分数带入")));
    // In the list in short, whole for the ear; every row says it opens.
    games.push_back(played(End::Start, 100, {350}));
    recent.setGames(stats::digestOf(games));
    EXPECT_EQ(recent.item(0, 2)->text(), QStringLiteral("再按开始"));
    EXPECT_EQ(recent.item(0, 2)->data(Qt::AccessibleTextRole).toString(), endText(End::Start));
    for (int c = 0; c < recent.columnCount(); ++c)
        EXPECT_TRUE(recent.item(0, c)->toolTip().endsWith(QStringLiteral("点这一行，看这一局的经过与重放。"))) << c;
    EXPECT_EQ(recent.horizontalHeaderItem(6)->data(Qt::AccessibleTextRole).toString(), QStringLiteral("漏掉的球"));

    GameTable none(GameTable::Kind::Recent);
    none.setGames(stats::Digest{});
    none.resize(none.sizeHint());
    EXPECT_GT(inked(*none.viewport(), look::kPale), 200) << "the empty list says so";
}

TEST(RecordsViews, SteadinessOverallAndForTheLastGame)
{
    EXPECT_TRUE(spreadText(stats::Digest{}).contains(QStringLiteral("至少要有四次")));
    const QString both = spreadText(stats::digestOf({played(End::TimeUp, 0, {100, 200, 300, 400, 500}), played(End::TimeUp, 0, {200, 220, 240, 260})}));
    EXPECT_TRUE(both.contains(QStringLiteral("上一局 40 毫秒"))) << both.toStdString();
    EXPECT_TRUE(both.startsWith(QStringLiteral("稳定程度（中间一半的反应相差多少，越小越稳）：全部 "))) << both.toStdString();
    const QString few = spreadText(stats::digestOf({played(End::TimeUp, 0, {100, 200, 300, 400}), played(End::TimeUp, 0, {200})}));
    EXPECT_TRUE(few.contains(QStringLiteral("上一局计了时的命中不到四次"))) << few.toStdString();
}

TEST(RecordsViews, TheHistogramCountsEveryTime)
{
    Histogram h;
    h.setTimes(stats::TimeCounts{}, {});
    EXPECT_EQ(h.accessibleDescription(), QStringLiteral("还没有计了时的命中"));
    h.setTimes(stats::TimeCounts::of({180, 250, 260, 300}), {250});
    EXPECT_EQ(h.accessibleDescription(), QStringLiteral("每 20 毫秒一格；最快 180 毫秒，中位数 255 毫秒"));
    EXPECT_GT(pixelsNear(h, look::kYellow), 20) << "the last game's bar";
    // One game only: it is the whole history, drawn once, not twice over
    // itself.
    const std::vector<int> one = {180, 250, 260, 300};
    h.setTimes(stats::TimeCounts::of(one), one);
    EXPECT_LT(pixelsNear(h, look::kYellow), 20) << "the last game drawn over the same bars";
    EXPECT_GT(pixelsNear(h, look::kCyan), 200);

    // After a long history the last game's bars are drawn on their own
    // share, not as stubs on the history's count.
    std::vector<int> history;
    for (int i = 0; i < 4000; ++i)
        history.push_back(300 + i % 400);
    const std::vector<int> lastGame = {250, 251, 252, 255, 258};
    h.setTimes(stats::TimeCounts::of(history), lastGame);
    EXPECT_GT(pixelsNear(h, look::kYellow), 400) << "a readable bar, not a stub";
    EXPECT_EQ(h.binsEndMs(), 700) << "the axis to the 99th percentile, 695 ms";
}

// One slow hit does not stretch the axis: it shares the last bar, which
// says so; the bars of the rest keep their width.
TEST(RecordsViews, TheHistogramsAxisHoldsUpToAFewSlowHits)
{
    std::vector<int> times(200, 300);
    Histogram h;
    h.resize(560, 260);
    h.setTimes(stats::TimeCounts::of(times), {});
    const int alone = pixelsNear(h, look::kCyan);
    EXPECT_EQ(h.binsEndMs(), 500) << "never less than 500 ms";
    times.push_back(1407);
    h.setTimes(stats::TimeCounts::of(times), {});
    EXPECT_EQ(h.binsEndMs(), 500);
    EXPECT_TRUE(h.accessibleDescription().endsWith(QStringLiteral("；500 毫秒或更慢的 1 次画在最后一格")))
        << h.accessibleDescription().toStdString();
    EXPECT_GT(pixelsNear(h, look::kCyan), alone * 8 / 10) << "the 300 ms bar as wide as before, near enough";
    // Times spread to 1.1 s: the axis goes as far as the times do.
    std::vector<int> spread;
    for (int i = 0; i < 1000; ++i)
        spread.push_back(100 + i);
    h.setTimes(stats::TimeCounts::of(spread), {});
    EXPECT_EQ(h.binsEndMs(), 1100);
}

} // namespace
} // namespace luokapo::recordsview
