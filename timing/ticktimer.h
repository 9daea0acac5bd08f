// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

namespace luokapo::timing {

// The game window's Timer1: an enabled flag and an interval in milliseconds.
// Each tick is due one interval after the tick before was due, however late
// that one ran, as a repeating timer counts; an interval set by a tick counts
// from that tick's due time, one set at any other moment (a start, a resume)
// from then. Setting the same values again changes nothing, so the running
// count is never disturbed.
//
// Ticks come on time to well under a millisecond: the kernel may wake a long
// sleep up to 0.1 % late (2 ms on a 2-second tick), so the timer sleeps to
// just short of each tick and finishes with a short wait.
//
// A tick takes its place among the player's presses and releases by the
// window system's own stamps on them, however late the game gets round to
// either: before it changes the board, everything the window system has
// taken in is handled, and a press stamped at or after the tick's due time
// brings the tick in before it. What that input opens in a box or a menu of
// its own waits until the tick is over (`outsideTick`), so that no box ever
// holds the clock.
class TickTimer : public QObject {
    Q_OBJECT
public:
    explicit TickTimer(QObject* parent = nullptr);

    void apply(bool enabled, int intervalMs);
    bool isEnabled() const { return enabled_; }
    int interval() const { return interval_; }
    // When the next tick is due (while enabled and not driven).
    QDeadlineTimer nextDue() const { return due_; }

    // The program is ending: no tick comes any more. The flag and the
    // interval stay as the rules left them.
    void halt();

    // Runs `open` now, or, while a tick is bringing in the input that came
    // before it, from the event loop once that tick is over: whatever opens a
    // box of its own (which runs until the player closes it) never does so
    // inside a tick.
    void outsideTick(std::function<void()> open);

    // A driven timer never runs on its own: fire() stands for an elapsed
    // interval. Used by the scripted driver and the benchmarks.
    void setDriven(bool driven);
    void fire();

Q_SIGNALS:
    void timeout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void countFrom(QDeadlineTimer from); // the next tick one interval after `from`
    void arm();                          // sleep towards the next tick
    void wake();
    void tickIfDue();
    void openDeferred();

    QTimer timer_;
    QDeadlineTimer due_;
    // While a tick runs: when it was due, which a new interval counts from.
    QDeadlineTimer ticking_ = QDeadlineTimer(QDeadlineTimer::Forever);
    bool inTick_ = false;
    bool draining_ = false;
    std::vector<std::function<void()>> deferred_;
    bool enabled_ = false;
    int interval_ = 0;
    bool driven_ = false;
    bool halted_ = false;
};

} // namespace luokapo::timing
