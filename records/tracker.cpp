// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "tracker.h"


namespace luokapo::records {

void Tracker::begin(std::int64_t nowUtc)
{
    open_ = true;
    seenTick_ = false;
    ++game_;
    record_ = GameRecord{};
    record_.began = nowUtc;
    ballLit_ = false;
    acrossPause_ = false;
    shownAt_.reset();
}

void Tracker::end(End how, const Counters& c, std::int64_t nowUtc)
{
    if (!open_)
        return;
    open_ = false;
    if (!seenTick_)
        return;
    if (ballLit_)
        ++record_.missed; // left when the game ended
    ballLit_ = false;
    take(c);
    record_.ended = nowUtc;
    record_.end = how;
    save();
}

void Tracker::ticked(const Counters& c, bool ball, std::int64_t nowUtc)
{
    if (!open_)
        return;
    if (ballLit_)
        ++record_.missed; // replaced by this tick
    seenTick_ = true;
    ballLit_ = ball;
    acrossPause_ = false;
    shownAt_.reset();
    take(c);
    record_.ended = nowUtc;
    save();
}

void Tracker::ballShown(Instant at)
{
    if (awaitingShow())
        shownAt_ = at;
}

void Tracker::paused()
{
    if (ballLit_)
        acrossPause_ = true;
}

void Tracker::struck(bool hit, const Counters& c, std::optional<Instant> pressedAt, std::int64_t nowUtc)
{
    if (!open_ || !seenTick_)
        return;
    if (hit) {
        std::optional<int> ms;
        if (ballLit_ && !acrossPause_ && shownAt_ && pressedAt && *pressedAt >= *shownAt_) {
            // Whole milliseconds elapsed, as a clock counts them.
            ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(*pressedAt - *shownAt_).count());
        }
        record_.hits.push_back(ms);
        ballLit_ = false;
    } else {
        ++record_.rings;
    }
    take(c);
    record_.ended = nowUtc;
    save();
}

void Tracker::take(const Counters& c)
{
    record_.score = c.score;
    record_.highest = c.highest;
    record_.ticks = c.ticks;
    record_.level = c.level;
}

void Tracker::save()
{
    sink_.save(game_, record_);
}

} // namespace luokapo::records
