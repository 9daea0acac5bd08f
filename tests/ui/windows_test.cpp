// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The real windows under Qt Test's mouse helpers: pressed faces, releases
// outside a button, disabled boxes, fonts, layout, and the clock held still
// while the rules' own messages are open.

#include <QAccessible>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

#include "game/images.h"
#include "scripted_random.h"
#include "ui/controller.h"

namespace luokapo::ui {
namespace {

using platform::PictureBox;

// Drives the title and game windows with simulated mouse input, accessibility actions and a clock
// fired by hand, then checks faces, focus, layout and the state of the rules. The fixture builds
// one controller on a scripted random source and on this class, which takes the place of the
// desktop. Messages, pop-ups and the program's end are only recorded here, so a test never blocks
// on an open box and can look at the state afterwards. A test that plays opens the game window
// from the title window, starts the clock, and only then ticks it.
class RecordingServices final : public platform::Services {
public:
    void showMessage(QWidget*, const game::Message& m) override
    {
        // Stored before the hook runs, so the hook already finds this message in the list.
        messages.push_back(m);
        // The hook is empty unless a test sets it, and calling an empty std::function would throw.
        if (onMessage)
            onMessage();
    }
    void end() override { ++ends; }
    void popup(QMenu*, const QPoint&) override { ++popups; }

    std::vector<game::Message> messages;
    // Runs while the caller is still inside showMessage, that is, at the moment when a real box
    // would be open.
    std::function<void()> onMessage;
    int ends = 0;
    int popups = 0;
};

// Each test gets a fresh fixture, with the title window shown and no game window yet.
class Windows : public ::testing::Test {
protected:
    Windows()
        : controller(services, random)
    {
        // Ticks come from the tests' own calls to fire(), so results don't depend on real time.
        controller.timer().setDriven(true);
        controller.showTitle();
    }

    // Goes through the title window's start button as a player would, so the title window must be
    // the one showing. The check is an EXPECT because gtest's fatal assertions need a function
    // that returns void.
    GameWindow& openGame()
    {
        QTest::mouseClick(controller.titleWindow().startButton(), Qt::LeftButton);
        EXPECT_NE(controller.gameWindow(), nullptr);
        return *controller.gameWindow();
    }

    // One tick of the clock with its two random numbers chosen. With 0.9 the cell gets a ball,
    // which scores 100 when struck; with 0.1 it gets a ring, which ends a game that has no points.
    // `cell` runs from 0 to 8.
    void tick(float suiji, int cell)
    {
        // The middle of the cell's ninth of the range 0 to 1, which keeps float rounding away from
        // the borders between cells: cell 4 gives 4.5 / 9 = 0.5. The numbers must be queued before
        // the timer fires.
        random.push({suiji, (cell + 0.5f) / 9.0f});
        controller.timer().fire();
    }

    // The controller is built on the two members above it, so they are declared first: they are
    // constructed before it and destroyed after it.
    RecordingServices services;
    test::ScriptedRandom random;
    Controller controller;
};

TEST_F(Windows, PressedFaceShowsOnlyBetweenPressAndRelease)
{
    PictureBox* start = controller.titleWindow().startButton();
    QTest::mousePress(start, Qt::LeftButton);
    EXPECT_EQ(start->face(), game::image::StartDown);
    // The press alone changes the face; the command waits for the release.
    EXPECT_EQ(controller.gameWindow(), nullptr);
    QTest::mouseRelease(start, Qt::LeftButton);
    EXPECT_EQ(start->face(), game::image::StartUp);
    ASSERT_NE(controller.gameWindow(), nullptr);
    EXPECT_TRUE(controller.gameWindow()->isVisible());
    EXPECT_FALSE(controller.titleWindow().isVisible());

    PictureBox* restart = controller.gameWindow()->restartButton();
    PictureBox* gameStart = controller.gameWindow()->startButton();
    // The right button is used on purpose: these boxes answer to it as they do to the left one.
    QTest::mousePress(gameStart, Qt::RightButton);
    EXPECT_EQ(gameStart->face(), game::image::StartDown);
    QTest::mouseRelease(gameStart, Qt::RightButton);
    EXPECT_EQ(gameStart->face(), game::image::StartUp);
    EXPECT_TRUE(controller.game().board.timerEnabled) << "any button starts the game";
    QTest::mousePress(restart, Qt::LeftButton);
    EXPECT_EQ(restart->face(), game::image::RestartDown);
    QTest::mouseRelease(restart, Qt::LeftButton);
    EXPECT_EQ(restart->face(), game::image::RestartUp);
}

// Command buttons and cells differ here: a button runs its command wherever the mouse is released,
// while a cell counts a strike only if the release is over it too.
TEST_F(Windows, ReleaseOutsideAButtonStillRunsItsCommand)
{
    GameWindow& g = openGame();
    // Pressed on the start button, released far off it over the board.
    QTest::mousePress(g.startButton(), Qt::LeftButton);
    // The point is relative to the button. From its corner at (80, 288) this lands at (20, 88),
    // well outside its 88 by 39 box.
    QTest::mouseRelease(g.startButton(), Qt::LeftButton, {}, QPoint(-60, -200));
    EXPECT_EQ(g.startButton()->face(), game::image::StartUp);
    EXPECT_TRUE(controller.game().board.timerEnabled);
    // Shows that the command really ran: the start button is disabled once the clock runs.
    EXPECT_FALSE(g.startButton()->isEnabled());

    // A cell's click needs the release over the cell.
    tick(0.9f, 4);
    QTest::mousePress(g.cell(4), Qt::LeftButton);
    // A cell is 75 wide, so x = 200 is outside it.
    QTest::mouseRelease(g.cell(4), Qt::LeftButton, {}, QPoint(200, 10));
    EXPECT_EQ(controller.game().state.fen, 0);
    // The cell is still lit after the failed click, so a full click now scores.
    QTest::mouseClick(g.cell(4), Qt::LeftButton);
    EXPECT_EQ(controller.game().state.fen, 100);
}

TEST_F(Windows, DisabledBoxIgnoresPresses)
{
    GameWindow& g = openGame();
    // Before a game starts there is nothing to pause, which makes this button a ready example of a
    // disabled box.
    ASSERT_FALSE(g.pauseButton()->isEnabled());
    QTest::mouseClick(g.pauseButton(), Qt::LeftButton);
    EXPECT_EQ(g.pauseButton()->face(), game::image::PauseUp);
    EXPECT_EQ(controller.game().state.ww, 0);
    EXPECT_FALSE(controller.game().board.timerEnabled);
    // Two quick clicks on a lit cell are two clicks, never one double-click:
    // the first scores, the second finds the board locked.
    QTest::mouseClick(g.startButton(), Qt::LeftButton);
    tick(0.9f, 2);
    QTest::mouseClick(g.cell(2), Qt::LeftButton);
    QTest::mouseClick(g.cell(2), Qt::LeftButton);
    // One strike's worth; 200 would mean that the second click had counted as well.
    EXPECT_EQ(controller.game().state.fen, 100);
    EXPECT_FALSE(g.cell(2)->isEnabled());
    // And two quick clicks on the pause button pause and resume.
    QTest::mouseClick(g.pauseButton(), Qt::LeftButton);
    QTest::mouseClick(g.pauseButton(), Qt::LeftButton);
    // ww is -1 during a pause, so 0 shows that the second click undid the first. Had the pair been
    // taken as a double-click, the game could have been left paused.
    EXPECT_EQ(controller.game().state.ww, 0);
    EXPECT_EQ(g.pauseButton()->face(), game::image::PauseUp);
    EXPECT_TRUE(controller.game().board.timerEnabled);
}

TEST_F(Windows, LabelsUseAChineseFace)
{
    GameWindow& g = openGame();
    for (QLabel* label : {g.levelLabel(), g.scoreLabel(), g.feedbackLabel()}) {
        // QFontInfo describes the font actually found on the system, while font() alone would only
        // repeat the family that was asked for.
        const QFontInfo info(label->font());
        const QString family = info.family();
        EXPECT_TRUE(QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese))
            << family.toStdString();
        EXPECT_TRUE(family.contains(QLatin1String("Kai"))) << family.toStdString() << " is not a Kai face";
        EXPECT_TRUE(label->font().bold());
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 255, 0));
        EXPECT_EQ(label->palette().color(QPalette::Window), QColor(0, 0, 255));
    }
    EXPECT_DOUBLE_EQ(g.levelLabel()->font().pointSizeF(), 14.25);
    EXPECT_DOUBLE_EQ(g.scoreLabel()->font().pointSizeF(), 15);
    EXPECT_DOUBLE_EQ(g.feedbackLabel()->font().pointSizeF(), 12);
}

// The menus are set in a face of their own, with no fallback behind it:
// every character of every title and item must be in that face.
TEST_F(Windows, MenusShowEveryCharacterInTheirOwnFace)
{
    GameWindow& g = openGame();
    for (QMainWindow* w : std::initializer_list<QMainWindow*>{&controller.titleWindow(), &g}) {
        const QFont barFont = w->menuBar()->font();
        EXPECT_TRUE(QFontInfo(barFont).family().contains(QLatin1String("Kai"))) << QFontInfo(barFont).family().toStdString();
        for (QAction* title : w->menuBar()->actions()) {
            // Fatal, because the menu is dereferenced just below.
            ASSERT_NE(title->menu(), nullptr);
            QStringList texts{title->text()};
            for (QAction* item : title->menu()->actions())
                texts << item->text();
            // Titles and items are all checked against both fonts, the bar's and the menu's, so
            // text may move between them without losing a character.
            for (const auto& [font, where] : {std::pair{barFont, "bar"}, std::pair{title->menu()->font(), "menu"}}) {
                const QFontMetrics metrics(font);
                for (const QString& text : texts) {
                    // Whole code points, so that a character outside the basic plane is looked up
                    // once and not as two surrogate halves.
                    for (const uint c : text.toUcs4()) {
                        // The ampersand marks the shortcut letter in a menu text and is not drawn.
                        if (c != '&') {
                            EXPECT_TRUE(metrics.inFontUcs4(c))
                                << where << ": " << text.toStdString() << " U+" << std::hex << c;
                        }
                    }
                }
            }
        }
    }
}

TEST_F(Windows, LayoutMatchesTheDesign)
{
    TitleWindow& t = controller.titleWindow();
    EXPECT_EQ(t.windowTitle(), QStringLiteral("洛卡珀"));
    EXPECT_EQ(t.surface()->size(), QSize(499, 498));
    // Measured at the surface's own corner, so the window frame and the menu bar above it are not
    // part of the figure.
    EXPECT_EQ(t.surface()->mapToGlobal(QPoint(0, 0)), QPoint(266, 101));
    EXPECT_EQ(t.startButton()->geometry(), QRect(112, 392, 88, 39));
    EXPECT_EQ(t.exitButton()->geometry(), QRect(296, 392, 88, 39));
    // A frame of 2 pixels on each side: 88 - 4 = 84 and 39 - 4 = 35. The cells below follow the
    // same rule, 75 - 4 = 71.
    EXPECT_EQ(t.startButton()->contentsRect().size(), QSize(84, 35));
    EXPECT_EQ(t.startButton()->toolTip(), QStringLiteral("开始游戏"));
    EXPECT_EQ(t.exitButton()->toolTip(), QStringLiteral("退出游戏"));

    GameWindow& g = openGame();
    EXPECT_EQ(g.windowTitle(), QStringLiteral("zedera1vi"));
    EXPECT_EQ(g.surface()->size(), QSize(469, 407));
    EXPECT_EQ(g.surface()->mapToGlobal(QPoint(0, 0)), QPoint(266, 114));
    for (int i = 0; i < 9; ++i) {
        // Three cells to a row, 80 apart, which leaves gaps of 5. Cell 5 is in column 2, row 1, so
        // its corner is at (184, 104).
        EXPECT_EQ(g.cell(i)->geometry(), QRect(24 + 80 * (i % 3), 24 + 80 * (i / 3), 75, 75)) << i;
        EXPECT_EQ(g.cell(i)->contentsRect().size(), QSize(71, 71));
    }
    EXPECT_EQ(g.levelLabel()->geometry(), QRect(304, 32, 129, 25));
    EXPECT_EQ(g.scoreLabel()->geometry(), QRect(304, 80, 129, 49));
    EXPECT_EQ(g.feedbackLabel()->geometry(), QRect(304, 144, 129, 49));
    EXPECT_EQ(g.gauge()->geometry(), QRect(280, 224, 177, 17));
    // One step for each tick of a full game, which ends at the sixtieth.
    EXPECT_EQ(g.gauge()->maximum(), 60);
    const std::pair<PictureBox*, QRect> buttons[] = {
        {g.startButton(), QRect(80, 288, 88, 39)},   {g.pauseButton(), QRect(192, 288, 88, 39)},
        {g.backButton(), QRect(304, 288, 88, 39)},   {g.restartButton(), QRect(128, 344, 88, 39)},
        {g.exitButton(), QRect(248, 344, 88, 39)},
    };
    for (const auto& [button, rect] : buttons) {
        EXPECT_EQ(button->geometry(), rect) << button->objectName().toStdString();
        EXPECT_EQ(button->contentsRect().size(), QSize(84, 35));
    }
    EXPECT_EQ(g.pauseButton()->toolTip(), QStringLiteral("暂停游戏"));
    EXPECT_EQ(g.backButton()->toolTip(), QStringLiteral("返回游戏"));
    EXPECT_EQ(g.restartButton()->toolTip(), QStringLiteral("重来游戏"));

    // Keyboard focus: the original order, labels left out; focus starts on
    // the start button because the first cell is disabled.
    const std::vector<QWidget*> order = {g.cell(0),       g.startButton(), g.backButton(), g.restartButton(),
                                         g.exitButton(),  g.cell(1),       g.cell(2),      g.cell(3),
                                         g.cell(4),       g.cell(5),       g.cell(6),      g.cell(7),
                                         g.cell(8),       g.pauseButton(), g.gauge()};
    // Walks Qt's focus chain from the first cell. The chain also holds widgets that Tab doesn't
    // stop at, so the inner loop moves on at least once and then until it meets one that accepts
    // Tab. Disabled widgets stay in the chain, so the order can be checked although the cells are
    // not enabled yet.
    QWidget* w = order.front();
    for (size_t i = 1; i < order.size(); ++i) {
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        EXPECT_EQ(w, order[i]) << "focus step " << i << " reaches " << w->objectName().toStdString();
    }
    EXPECT_EQ(g.focusWidget(), g.startButton());

    // Menu bars: the code names, captions and enabled flags.
    const QStringList titleOff = {"chonglai", "dangqianfenshu", "zuigaofenshu"};
    for (const char* name : {"kaishi", "chonglai", "tuichu", "dangqianfenshu", "zuigaofenshu"}) {
        // The title window has no game to restart and no scores to show, so those three items are
        // off there, while the game window enables all five.
        EXPECT_EQ(t.item(name)->isEnabled(), !titleOff.contains(name)) << name;
        EXPECT_TRUE(g.item(name)->isEnabled()) << name;
        EXPECT_EQ(t.item(name)->text(), g.item(name)->text()) << name;
    }
    // The two help items carry the same captions in both windows but different names, so each
    // window has to be asked with its own.
    EXPECT_EQ(t.item("youxijieshao")->text(), QStringLiteral("游戏介绍"));
    EXPECT_EQ(g.item("chengxushuoming")->text(), QStringLiteral("游戏介绍"));
    EXPECT_EQ(t.item("benchengxu")->text(), QStringLiteral("本程序"));
    EXPECT_EQ(g.item("shuoming")->text(), QStringLiteral("本程序"));
    const QStringList menus = {QStringLiteral("文件"), QStringLiteral("分数"), QStringLiteral("帮助")};
    for (Form* f : std::initializer_list<Form*>{&t, &g}) {
        QStringList titles;
        for (QAction* a : f->menuBar()->actions())
            titles << a->text();
        EXPECT_EQ(titles, menus);
    }
}

TEST_F(Windows, EveryControlHasAnAccessibleName)
{
    // A widget without an accessible interface yields an empty name, so the comparison fails with
    // a message instead of crashing.
    const auto name = [](QWidget* w) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        return a ? a->text(QAccessible::Name) : QString();
    };
    TitleWindow& t = controller.titleWindow();
    EXPECT_EQ(name(t.startButton()), QStringLiteral("开始游戏"));
    EXPECT_EQ(name(t.exitButton()), QStringLiteral("退出游戏"));
    GameWindow& g = openGame();
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(name(g.cell(i)), QStringLiteral("第%1格").arg(i + 1));
    EXPECT_EQ(name(g.startButton()), QStringLiteral("开始游戏"));
    EXPECT_EQ(name(g.pauseButton()), QStringLiteral("暂停游戏"));
    EXPECT_EQ(name(g.backButton()), QStringLiteral("返回游戏"));
    EXPECT_EQ(name(g.restartButton()), QStringLiteral("重来游戏"));
    EXPECT_EQ(name(g.exitButton()), QStringLiteral("退出游戏"));
    // A label's name is its whole text, line break and space included.
    EXPECT_EQ(name(g.scoreLabel()), QStringLiteral("您的分数\n 0"));
    EXPECT_EQ(name(g.levelLabel()), QStringLiteral("这是第 0关"));
    EXPECT_FALSE(name(g.gauge()).isEmpty());
}

// The press action of assistive technology does what a click does, never
// shows the pressed face, and does nothing on a disabled box.
TEST_F(Windows, PressActionActsLikeAClick)
{
    // Performs the accessible press and watches mouseDown meanwhile. No such signal may come,
    // since the pressed face belongs to the mouse alone. It works on disabled boxes too, so
    // callers check the effect themselves.
    const auto pressAction = [](PictureBox* box) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
        EXPECT_EQ(a->role(), QAccessible::Button);
        EXPECT_EQ(a->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        QSignalSpy downs(box, &PictureBox::mouseDown);
        a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(downs.count(), 0) << "the pressed face showed";
    };
    // The description tells which picture the box shows, so it has to change along with the face.
    const auto description = [](PictureBox* box) {
        return QAccessible::queryAccessibleInterface(box)->text(QAccessible::Description);
    };
    TitleWindow& t = controller.titleWindow();
    pressAction(t.startButton());
    GameWindow* g = controller.gameWindow();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->isVisible());
    EXPECT_FALSE(t.isVisible());
    EXPECT_EQ(t.startButton()->face(), game::image::StartUp);

    // Disabled: nothing.
    EXPECT_EQ(description(g->cell(0)), QStringLiteral("蓝球"));
    EXPECT_EQ(description(g->cell(1)), QStringLiteral("圆环"));
    pressAction(g->cell(0));
    pressAction(g->pauseButton());
    // Neither press had an effect: no points, and the clock is still stopped.
    EXPECT_EQ(controller.game().state.fen, 0);
    EXPECT_FALSE(controller.timer().isEnabled());

    pressAction(g->startButton());
    EXPECT_TRUE(controller.timer().isEnabled());
    // Starting clears the pictures that the cells showed before play, and with them the
    // description.
    EXPECT_EQ(description(g->cell(0)), QString());
    tick(0.9f, 4);
    EXPECT_EQ(description(g->cell(4)), QStringLiteral("蓝球"));
    pressAction(g->cell(4));
    EXPECT_EQ(controller.game().state.fen, 100);
    // After the strike the cell shows a ring, and the description follows.
    EXPECT_EQ(description(g->cell(4)), QStringLiteral("圆环"));
    pressAction(g->pauseButton());
    EXPECT_EQ(controller.game().state.ww, -1);
    EXPECT_EQ(description(g->pauseButton()), QStringLiteral("启动"));
}

TEST_F(Windows, ALitCellGoingDarkKeepsTheFocusAndTheScreenReaderIsToldTheChanges)
{
    GameWindow& g = openGame();
    QTest::mouseClick(g.startButton(), Qt::LeftButton);
    tick(0.9f, 4);
    ASSERT_TRUE(g.cell(4)->isEnabled());
    // Focus is set by hand, as if the player had reached the cell with Tab. focusWidget() is asked
    // of the window, so the check holds even if the window is not the active one.
    g.cell(4)->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(g.focusWidget(), g.cell(4));
    // The next tick lights another cell: the dark one keeps the focus, and
    // a late press there is nothing.
    tick(0.9f, 7);
    EXPECT_FALSE(g.cell(4)->isEnabled());
    // Qt by itself moves the focus on when the focused widget is disabled. A keyboard player would
    // then lose the cell at every tick, so the cell has to hold on to it.
    EXPECT_EQ(g.focusWidget(), g.cell(4));
    // The same interface serves both presses below, first on the dark cell and then on the lit
    // one.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(g.cell(4));
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(controller.game().state.fen, 0);
    // Lit again, it is pressed from where the focus stayed.
    tick(0.9f, 4);
    EXPECT_EQ(g.focusWidget(), g.cell(4));
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(controller.game().state.fen, 100);
    // simplified() turns the label's line break and spaces into single spaces, so the score is
    // told as one line.
    EXPECT_EQ(g.teller()->told(), QStringLiteral("打对啦！，") + g.scoreLabel()->text().simplified());
    // The line above compares with the label itself; this one makes sure that the label already
    // held the new score.
    EXPECT_TRUE(g.teller()->told().endsWith(QStringLiteral("100")));
    // A pause and a resume, each told.
    QTest::mouseClick(g.pauseButton(), Qt::LeftButton);
    EXPECT_EQ(g.teller()->told(), QStringLiteral("游戏暂停了"));
    QTest::mouseClick(g.pauseButton(), Qt::LeftButton);
    EXPECT_EQ(g.teller()->told(), QStringLiteral("游戏继续"));
}

TEST_F(Windows, RightClickOnTheTitleSurfaceOpensTheFileMenu)
{
    QWidget* surface = controller.titleWindow().surface();
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(5, 5));
    // The count comes from the recording services, so no real menu opens and nothing has to be
    // closed.
    EXPECT_EQ(services.popups, 0);
    QTest::mouseClick(surface, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(services.popups, 1);
}

TEST_F(Windows, ClockStandsStillWhileTheRulesSpeak)
{
    GameWindow& g = openGame();
    QTest::mouseClick(g.startButton(), Qt::LeftButton);
    // Behind the game-over box a tick reaches nothing.
    services.onMessage = [this] { controller.timer().fire(); };
    tick(0.1f, 0);
    // Striking a ring with no points ends the game. The message arrives inside this click, and the
    // hook fires its extra tick before the click returns.
    QTest::mouseClick(g.cell(0), Qt::LeftButton);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "Game Over");
    // A tick that got through behind the box would have moved the time on from 0.
    EXPECT_EQ(controller.game().state.shijian, 0);
    EXPECT_TRUE(controller.titleWindow().isVisible());
    EXPECT_FALSE(g.isVisible());

    // Nor behind the time-up box; and nothing follows its end.
    QTest::mouseClick(controller.titleWindow().startButton(), Qt::LeftButton);
    QTest::mouseClick(g.startButton(), Qt::LeftButton);
    // Fifty-nine ticks with a ring that is never struck leave the game one tick short of its end.
    // The hook is still set, but with no message it doesn't run.
    for (int i = 0; i < 59; ++i)
        tick(0.1f, 1);
    // The sixtieth tick opens the time-up box, and the hook fires once more from inside it.
    tick(0.1f, 1);
    ASSERT_EQ(services.messages.size(), 2u);
    EXPECT_EQ(services.messages[1].title, "结束");
    // It would read 61 if the tick behind the box had counted.
    EXPECT_EQ(controller.game().state.shijian, 60);
    // The program's end is asked for once, by time running out; the game over earlier only went
    // back to the title window.
    EXPECT_EQ(services.ends, 1);
}

} // namespace
} // namespace luokapo::ui
