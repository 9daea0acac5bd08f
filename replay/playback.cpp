// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "playback.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace luokapo::replay {

using record::Event;

Playback::Playback(std::vector<Event> events)
    : events_(events)
    , replay_(std::move(events))
{
}

namespace {
constexpr long long kLongestWaitMs = 2 * game::kFirstInterval;
} // namespace

std::optional<int> Playback::wait() const
{
    const Event* next = replay_.upcoming();
    if (!playing_ || !next)
        return std::nullopt;
    // Nothing runs between two events: one wait to the next. A stretch when
    // the clock stood still is passed over at once.
    // Any two times a course holds are apart by less than the widest int,
    // worked out wide. No wait is longer than the slowest a game waits for
    // its next step while its clock runs, a tick at the slowest pace: a
    // course with hours between two steps (a file's, made up) replays as
    // one that moves.
    const long long gap = static_cast<long long>(next->atMs) - clockMs_;
    const long long ms = stopped_ ? 0 : std::clamp<long long>(gap, 0, kLongestWaitMs);
    return static_cast<int>(std::min(std::llround(double(ms) / speed_), static_cast<long long>(INT_MAX)));
}

bool Playback::advance()
{
    if (!replay_.step())
        return true;
    const Event& done = replay_.events()[replay_.position() - 1];
    clockMs_ = done.atMs;
    if (done.kind == Event::Kind::Stop)
        stopped_ = true;
    else if (done.kind == Event::Kind::Go)
        stopped_ = false;
    if (replay_.atEnd())
        playing_ = false;
    return replay_.atEnd();
}

void Playback::play()
{
    if (!replay_.playable())
        return;
    if (replay_.atEnd())
        rewind();
    playing_ = true;
}

void Playback::pause()
{
    playing_ = false;
}

void Playback::stepTick()
{
    if (replay_.atEnd())
        return;
    pause();
    replay_.stepTick();
    clockMs_ = replay_.events()[replay_.position() - 1].atMs;
    // Whether the clock stands still now: as the last stop or go played says.
    for (std::size_t i = replay_.position(); i-- > 0;) {
        const Event::Kind k = replay_.events()[i].kind;
        if (k == Event::Kind::Stop || k == Event::Kind::Go) {
            stopped_ = k == Event::Kind::Stop;
            break;
        }
    }
}

int Playback::tick() const
{
    return replay_.game().state.shijian;
}

void Playback::seekTick(int tick)
{
    pause();
    rewind();
    while (this->tick() < tick && !replay_.atEnd())
        stepTick();
}

void Playback::stepBack()
{
    seekTick(tick() - 1);
}

void Playback::rewind()
{
    replay_ = Replay(events_);
    clockMs_ = 0;
    stopped_ = false;
}

void Playback::setSpeed(double speed)
{
    speed_ = speed;
}

} // namespace luokapo::replay
