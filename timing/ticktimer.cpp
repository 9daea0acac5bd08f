// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "ticktimer.h"

#include <QCoreApplication>
#include <QInputEvent>

#include <algorithm>
#include <chrono>

#include "timing/screenonset.h"
#include "timing/windowclock.h"
#include "timing/windowsync.h"

namespace luokapo::timing {

namespace {
constexpr qint64 kOnTimeNs = 250'000; // close enough to the tick to fire now
}

TickTimer::TickTimer(QObject* parent)
    : QObject(parent)
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &TickTimer::wake);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

void TickTimer::apply(bool enabled, int intervalMs)
{
    const bool newInterval = intervalMs != interval_;
    const bool switched = enabled != enabled_;
    interval_ = intervalMs;
    enabled_ = enabled;
    if (driven_ || halted_)
        return;
    if (!enabled_)
        timer_.stop();
    else if (switched || newInterval)
        countFrom(inTick_ ? ticking_ : QDeadlineTimer::current(Qt::PreciseTimer));
}

void TickTimer::halt()
{
    halted_ = true;
    timer_.stop();
}

void TickTimer::outsideTick(std::function<void()> open)
{
    if (draining_)
        deferred_.push_back(std::move(open));
    else
        open();
}

void TickTimer::setDriven(bool driven)
{
    driven_ = driven;
    if (driven)
        timer_.stop();
    else if (enabled_ && !halted_)
        countFrom(QDeadlineTimer::current(Qt::PreciseTimer));
}

void TickTimer::fire()
{
    if (enabled_)
        Q_EMIT timeout();
}

void TickTimer::countFrom(QDeadlineTimer from)
{
    due_ = QDeadlineTimer::addNSecs(from, qint64(interval_) * 1'000'000);
    // A whole interval behind (the machine stood still): the count starts
    // afresh rather than making up the lost ticks in a burst.
    if (due_.hasExpired())
        due_ = QDeadlineTimer(interval_, Qt::PreciseTimer);
    arm();
}

void TickTimer::arm()
{
    qint64 ms = due_.remainingTimeNSecs() / 1'000'000;
    // Stop short by the kernel's slack on a sleep this long (0.1 %) plus a
    // millisecond of rounding; what is left is a wait too short to be late.
    const qint64 guard = ms / 500 + 1;
    if (ms > guard)
        ms -= guard;
    timer_.start(static_cast<int>(std::max<qint64>(ms, 0)));
}

void TickTimer::wake()
{
    if (!enabled_ || halted_)
        return;
    if (due_.remainingTimeNSecs() > kOnTimeNs) {
        arm();
        return;
    }
    // What the player did before the tick was due counts on the board it was
    // done on: everything the window system has is brought in and handled
    // first (a press in it stamped later brings the tick in before itself).
    // A press there may pause the game, or end it; then there is no tick.
    syncWithWindowSystem();
    const bool outer = draining_;
    draining_ = true;
    QCoreApplication::processEvents();
    draining_ = outer;
    tickIfDue();
    if (!deferred_.empty() && !draining_)
        QTimer::singleShot(0, this, &TickTimer::openDeferred);
}

void TickTimer::openDeferred()
{
    std::vector<std::function<void()>> open;
    open.swap(deferred_);
    for (const auto& o : open)
        o();
}

void TickTimer::tickIfDue()
{
    if (!enabled_ || driven_ || halted_ || due_.remainingTimeNSecs() > kOnTimeNs)
        return;
    qCDebug(lcTiming, "tick due at %lld ns, fired at %lld ns", static_cast<long long>(due_.deadlineNSecs()),
            static_cast<long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
    // The next tick counts from this one's due time, like a repeating timer;
    // a new interval the tick sets counts from then too.
    ticking_ = due_;
    const bool outer = inTick_;
    inTick_ = true;
    countFrom(ticking_);
    Q_EMIT timeout();
    inTick_ = outer;
}

bool TickTimer::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        if (enabled_ && !driven_ && due_.hasExpired()) {
            const Instant due{std::chrono::nanoseconds(due_.deadlineNSecs())};
            if (eventTime(static_cast<const QInputEvent&>(*event)).at >= due)
                tickIfDue(); // the tick came first
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace luokapo::timing
