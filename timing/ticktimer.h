// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>

namespace luokapo::timing {

// The game window's Timer1: an enabled flag and an interval in milliseconds.
// A new interval counts from the moment it is set; setting the same values
// again changes nothing, so the running count is never disturbed.
//
// Ticks come on time to well under a millisecond: the kernel may wake a long
// sleep up to 0.1 % late (2 ms on a 2-second tick), so the timer sleeps to
// just short of each tick and finishes with a short wait.
//
// A tick takes its place among the player's presses and releases by the
// window system's own stamps on them, however late the game gets round to
// either: before it changes the board, everything the window system has
// taken in is handled, and a press stamped at or after the tick's due time
// brings the tick in before it.
class TickTimer : public QObject {
    Q_OBJECT
public:
    explicit TickTimer(QObject* parent = nullptr);

    void apply(bool enabled, int intervalMs);
    bool isEnabled() const { return enabled_; }
    int interval() const { return interval_; }

    // A driven timer never runs on its own: fire() stands for an elapsed
    // interval. Used by the scripted driver and the benchmarks.
    void setDriven(bool driven);
    void fire();

Q_SIGNALS:
    void timeout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restart(); // the next tick one interval from now
    void arm();     // sleep towards the next tick
    void wake();
    void tickIfDue();

    QTimer timer_;
    QDeadlineTimer due_;
    bool enabled_ = false;
    int interval_ = 0;
    bool driven_ = false;
};

} // namespace luokapo::timing
