// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "tracker.h"

#include <algorithm>

namespace luokapo::records {

// Turns ticks, showings and strikes into one record per game and hands the whole record to the
// sink after each of them that changes it, and once more at the end. begin clears what the last
// game left but saves nothing, so a game with neither tick nor strike never reaches the sink. A
// hit's time needs both the showing and the press, and word of them may come in either order:
// struck or ballShown, whichever is called later, has timeHit work it out.
void Tracker::begin(std::int64_t nowUtc, int carried)
{
    open_ = true;
    seenTick_ = false;
    seenStrike_ = false;
    ++game_;
    record_ = GameRecord{};
    record_.began = nowUtc;
    record_.carried = carried;
    ballLit_ = false;
    acrossPause_ = false;
    shownAt_.reset();
    onset_.reset();
    untimed_.reset();
}

void Tracker::begin(std::int64_t nowUtc, const Event& opening, Instant at)
{
    begin(nowUtc, opening.score);
    // Set after the reset and before note, which subtracts it: the opening event gets an atMs of
    // 0.
    begun_ = at;
    note(opening, at);
}

void Tracker::note(Event event, Instant at)
{
    if (!open_)
        return;
    event.atMs = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(at - begun_).count());
    record_.events.push_back(std::move(event));
}

void Tracker::end(End how, const Counters& c, std::int64_t nowUtc)
{
    if (!open_)
        return;
    open_ = false;
    if (!seenTick_ && !seenStrike_)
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
    // A hit still waiting for its onset stays without a time, since the next showing belongs to
    // another ball.
    untimed_.reset();
    take(c);
    record_.ended = nowUtc;
    save();
}

void Tracker::ballShown(Instant at, Onset how)
{
    // The hit has already cleared ballLit_, so awaitingShow is false for it; untimed_ lets its
    // late onset through, even after end.
    if (!awaitingShow() && !untimed_)
        return;
    if (!shownAt_)
        note(Event::of(Event::Kind::Shown, onsetName(how)), at);
    shownAt_ = at;
    onset_ = std::max(onset_.value_or(how), how);
    record_.onset = *onset_;
    if (untimed_) {
        const auto [index, press] = *untimed_;
        untimed_.reset();
        timeHit(index, at, press);
        save();
    }
}

void Tracker::paused()
{
    if (ballLit_)
        acrossPause_ = true;
}

void Tracker::struck(bool hit, int cell, const Counters& c, std::optional<Press> press, std::int64_t nowUtc)
{
    if (!open_)
        return;
    seenStrike_ = true;
    if (hit) {
        // Empty until timeHit fills it, so that hits and cells stay the same length whether or not
        // a time is known.
        record_.hits.emplace_back();
        record_.cells.emplace_back(cell + 1);
        if (ballLit_ && !acrossPause_ && press) {
            if (shownAt_)
                timeHit(record_.hits.size() - 1, *shownAt_, *press);
            else
                untimed_.emplace(record_.hits.size() - 1, *press); // timed once the onset is known
        }
        ballLit_ = false;
    } else {
        ++record_.rings;
    }
    take(c);
    record_.ended = nowUtc;
    save();
}

void Tracker::timeHit(std::size_t index, Instant shown, const Press& press)
{
    if (press.at < shown)
        return; // pressed before the ball was there to see
    // Whole milliseconds elapsed, as a clock counts them.
    record_.hits[index] = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(press.at - shown).count());
    // One press without a stamp makes this false for the rest of the game.
    record_.pressStamped = record_.pressStamped.value_or(true) && press.stamped;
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
