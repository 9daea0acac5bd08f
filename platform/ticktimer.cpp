// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "ticktimer.h"

namespace luokapo::platform {

TickTimer::TickTimer(QObject* parent)
    : QObject(parent)
{
    // The pace differs by a few milliseconds from tick to tick: a coarse
    // timer's slack would swallow it.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &TickTimer::timeout);
}

void TickTimer::apply(bool enabled, int intervalMs)
{
    const bool newInterval = intervalMs != interval_;
    interval_ = intervalMs;
    if (newInterval)
        timer_.setInterval(intervalMs); // restarts a running timer from now
    if (enabled != enabled_) {
        enabled_ = enabled;
        if (enabled && !driven_)
            timer_.start();
        else
            timer_.stop();
    }
}

void TickTimer::setDriven(bool driven)
{
    driven_ = driven;
    if (driven)
        timer_.stop();
    else if (enabled_)
        timer_.start();
}

void TickTimer::fire()
{
    if (enabled_)
        Q_EMIT timeout();
}

} // namespace luokapo::platform
