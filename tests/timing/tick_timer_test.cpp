// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The real tick timer, running on its own, with the real windows and rules:
// the count from each tick's due time, the order of stamped presses against
// the tick, and the clock going on behind a real information box opened by
// input the tick brought in. Nothing here asserts how long anything took:
// the order of events comes from their stamps and the timer's due times.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "scripted_random.h"
#include "ui/controller.h"

namespace luokapo::ui {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

Clock::time_point instantOf(const QDeadlineTimer& due)
{
    return Clock::time_point(std::chrono::nanoseconds(due.deadlineNSecs()));
}

// Holds the game's thread until `until` has passed, as a busy machine does.
void holdUntil(Clock::time_point until)
{
    while (Clock::now() < until)
        std::this_thread::sleep_for(1ms);
}

class QuietServices final : public platform::Services {
public:
    void showMessage(QWidget*, const game::Message&) override {}
    void end() override {}
    void popup(QMenu*, const QPoint&) override {}
};

TEST(TickTimer, EachTickIsDueAnIntervalAfterTheLastWasDue)
{
    timing::TickTimer timer;
    struct Tick {
        QDeadlineTimer due;  // of this tick
        QDeadlineTimer next; // of the one after, once this one has run
        int interval;
    };
    std::vector<Tick> ticks;
    int count = 0;
    QObject::connect(&timer, &timing::TickTimer::timeout, [&] {
        const QDeadlineTimer due = ticks.empty() ? QDeadlineTimer() : ticks.back().next;
        // A slow tick, and every other one sets a new pace as the rules do.
        std::this_thread::sleep_for(20ms);
        if (++count % 2 == 0)
            timer.apply(true, timer.interval() - 30);
        ticks.push_back({due, timer.nextDue(), timer.interval()});
        if (count == 6)
            timer.apply(false, timer.interval());
    });
    timer.apply(true, 300);
    ASSERT_TRUE(QTest::qWaitFor([&] { return count == 6; }, 30'000));
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        const Tick& t = ticks[i];
        const auto counted = instantOf(t.next) - instantOf(t.due);
        // Counted from the due time, not from when the slow tick ran; only a
        // tick a whole interval late (a stalled machine) starts afresh.
        const bool stalled = instantOf(t.next) > instantOf(t.due) + std::chrono::milliseconds(2 * t.interval);
        if (!stalled) {
            EXPECT_EQ(counted, std::chrono::milliseconds(t.interval)) << "tick " << i + 1;
        }
    }
}

// The real windows, rules and timer; draws scripted.
class RunningGame : public ::testing::Test {
protected:
    explicit RunningGame(platform::Services& services)
        : controller(services, random)
    {
        controller.showTitle();
        QTest::mouseClick(controller.titleWindow().startButton(), Qt::LeftButton);
    }

    GameWindow& g() { return *controller.gameWindow(); }
    const game::State& state() { return controller.game().state; }
    timing::TickTimer& timer() { return controller.timer(); }

    // The next tick lights `cell` with the ball or the ring.
    void nextLights(int cell, bool ball) { random.push({ball ? 0.9f : 0.1f, (cell + 0.5f) / 9.0f}); }

    // Waits for the tick that makes shijian `n`.
    void waitForTick(int n) { ASSERT_TRUE(QTest::qWaitFor([&] { return state().shijian >= n; }, 30'000)) << n; }

    test::ScriptedRandom random;
    Controller controller;
};

class StampedPresses : public RunningGame {
protected:
    StampedPresses()
        : RunningGame(services)
    {
    }

    // A mouse event as the window system hands it in, stamped `at`, queued
    // behind whatever else is waiting.
    void queue(QWidget* target, QEvent::Type type, Clock::time_point at)
    {
        const QPointF local = QRectF(target->rect()).center();
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        auto* e = new QMouseEvent(type, local, target->mapToGlobal(local), Qt::LeftButton, held, Qt::NoModifier);
        e->setTimestamp(static_cast<quint64>(std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count()));
        QCoreApplication::postEvent(target, e);
    }

    // Right after a tick: queues a press and a release on `cell` stamped
    // relative to the next tick's due time, and keeps the game busy until
    // after it, so that both wait for the game with the tick.
    void pressAroundNextTick(int cell, std::chrono::milliseconds press, std::chrono::milliseconds release)
    {
        const auto due = instantOf(timer().nextDue());
        queue(g().cell(cell), QEvent::MouseButtonPress, due + press);
        queue(g().cell(cell), QEvent::MouseButtonRelease, due + release);
        holdUntil(std::max(due + release, due) + 30ms);
    }

    QuietServices services;
};

TEST_F(StampedPresses, CountOnTheBoardTheyWereMadeOn)
{
    nextLights(0, true);
    QTest::mouseClick(g().startButton(), Qt::LeftButton);
    waitForTick(1);
    ASSERT_TRUE(g().cell(0)->isEnabled());

    // Pressed and released before the second tick was due, heard after it:
    // a hit on the ball the first tick lit.
    nextLights(1, true);
    pressAroundNextTick(0, -40ms, -20ms);
    waitForTick(2);
    EXPECT_EQ(state().fen, 100) << "a click made before the tick scores on the old board";
    EXPECT_TRUE(g().cell(1)->isEnabled());

    // Both after the third tick was due: the tick comes first and the click
    // finds the ball it struck at gone (the cell locked).
    nextLights(2, false);
    pressAroundNextTick(1, 10ms, 20ms);
    waitForTick(3);
    QCoreApplication::processEvents();
    EXPECT_EQ(state().fen, 100) << "a click made after the tick was due counts on the new board";
    EXPECT_FALSE(g().cell(1)->isEnabled());

    // Pressed before the fourth tick, released after it: the tick locked the
    // cell before the click completed, so it reaches nothing.
    nextLights(5, true);
    pressAroundNextTick(2, -20ms, 20ms);
    waitForTick(4);
    QCoreApplication::processEvents();
    EXPECT_EQ(state().fen, 100) << "the ring was not struck: the tick came between press and release";
    EXPECT_EQ(g().feedbackLabel()->text(), QStringLiteral("打对啦！\n：）"));
    EXPECT_TRUE(g().cell(5)->isEnabled());
    nextLights(6, false); // a late machine may tick again before the end
    timer().apply(false, timer().interval());
}

class BehindABox : public RunningGame {
protected:
    BehindABox()
        : RunningGame(services)
    {
    }

    platform::DesktopServices services;
};

TEST_F(BehindABox, TheClockGoesOnWhenTheBoxWasAskedForJustBeforeATick)
{
    for (int cell = 0; cell < 9; ++cell)
        nextLights(cell, true); // however many ticks come while the box is open
    QTest::mouseClick(g().startButton(), Qt::LeftButton);
    waitForTick(1);

    // The player chooses 当前分数 just as the second tick falls due; the game
    // gets to both late, the menu choice among the input the tick brings in
    // first.
    const auto due = instantOf(timer().nextDue());
    const auto untilFromNow = [](Clock::time_point t) {
        return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(t - Clock::now()).count());
    };
    QTimer::singleShot(untilFromNow(due) - 100, Qt::PreciseTimer, [&] {
        QTimer::singleShot(untilFromNow(due) + 5, Qt::PreciseTimer, [&] { g().item(QStringLiteral("dangqianfenshu"))->trigger(); });
        holdUntil(due + 40ms);
    });

    // While the box is open, the clock must go on: a tick after the one it
    // was asked for just before.
    std::optional<int> ticksWhenOpen;
    bool wentOn = false;
    bool closed = false;
    QTimer watch;
    Clock::time_point openedAt;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (!ticksWhenOpen) {
            ticksWhenOpen = state().shijian;
            openedAt = Clock::now();
            EXPECT_EQ(box->text(), QStringLiteral("您当前的分数是 0"));
        }
        wentOn = state().shijian > *ticksWhenOpen;
        if (wentOn || Clock::now() - openedAt > 20s) {
            box->accept();
            closed = true;
        }
    });
    watch.start(20);
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }, 60'000)) << "the box never opened";
    EXPECT_TRUE(wentOn) << "the clock stood still behind the information box";
    EXPECT_GE(state().shijian, 2);
    timer().apply(false, timer().interval());
}

} // namespace
} // namespace luokapo::ui
