// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "tracker.h"

#include <algorithm>

namespace luokapo::recording {

// Builds one game's record from ticks, strikes and showings, and hands it whole to the sink after
// a tick, a strike, a hit timed late or the end. A reaction time needs both the press and the
// ball's showing, which may be reported in either order; whichever comes second completes it. Each
// beginning clears what the game before left and takes the next number, the first being 1.
void Tracker::begin(std::int64_t nowUtc, int carried)
{
    open_ = true;
    seenTick_ = false;
    seenStrike_ = false;
    ++game_;
    account_ = record::Account(carried);
    account_.record().began = nowUtc;
    account_.record().program = program_;
    account_.record().display = display_;
    acrossPause_ = false;
    ringLit_ = false;
    shownAt_.reset();
    onset_.reset();
    untimed_.reset();
}

void Tracker::begin(std::int64_t nowUtc, const record::Event& opening, Instant at)
{
    begin(nowUtc, opening.score);
    begun_ = at;
    // Comes last: the game must be open or the event would be dropped, and with `begun_` set it
    // stands at 0 ms.
    note(opening, at);
}

void Tracker::note(record::Event event, Instant at)
{
    if (!open_)
        return;
    event.atMs = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(at - begun_).count());
    account_.record().events.push_back(std::move(event));
}

void Tracker::end(record::End how, const game::Game& g, std::int64_t nowUtc)
{
    if (!open_)
        return;
    open_ = false;
    if (!seenTick_ && !seenStrike_)
        return;
    account_.ended(g, how);
    account_.record().ended = nowUtc;
    save();
}

void Tracker::ticked(const game::Game& g, const game::Happened& happened, std::int64_t nowUtc)
{
    if (!open_)
        return;
    seenTick_ = true;
    acrossPause_ = false;
    ringLit_ = happened.lit && !happened.lit->ball;
    shownAt_.reset();
    // A hit whose ball's showing was never reported stays untimed, as the next showing belongs to
    // what this tick lit.
    untimed_.reset();
    account_.ticked(g, happened);
    account_.record().ended = nowUtc;
    save();
}

void Tracker::shown(Instant at, record::Onset how)
{
    // A hit waiting for its onset lets the showing in even when no lit cell awaits one.
    if (!awaitingShow() && !untimed_)
        return;
    if (!shownAt_)
        note(record::Event::shown(how), at);
    shownAt_ = at;
    // The game's word for how its onsets were taken is its balls': the
    // onsets its reaction times are taken from.
    if (ringLit_)
        return;
    onset_ = std::max(onset_.value_or(how), how);
    account_.record().onset = *onset_;
    if (untimed_) {
        const auto [index, press] = *untimed_;
        untimed_.reset();
        timeHit(index, at, press);
        save();
    }
}

void Tracker::paused()
{
    // The mark holds until the next tick or game clears it, so going on again does not make the
    // ball timed.
    if (account_.ballLit() || ringLit_)
        acrossPause_ = true;
}

void Tracker::struck(const game::Game& g, const game::Happened& happened, std::optional<Press> press, std::int64_t nowUtc)
{
    if (!open_)
        return;
    seenStrike_ = true;
    // Settled before the account takes in the strike, from the ball as it was lit until then.
    const bool timed = account_.ballLit() && !acrossPause_ && press;
    if (const auto hit = account_.struck(g, happened); hit && timed) {
        if (shownAt_)
            timeHit(*hit, *shownAt_, *press);
        else
            untimed_.emplace(*hit, *press); // timed once the onset is known
    }
    account_.record().ended = nowUtc;
    save();
}

void Tracker::timeHit(std::size_t index, Instant shown, const Press& press)
{
    if (press.at < shown)
        return; // pressed before the ball was there to see
    // Whole milliseconds elapsed, as a clock counts them.
    record::GameRecord& r = account_.record();
    // Shown at 1000.0 ms and pressed at 1250.9 ms gives 250, as the cast drops the fraction.
    r.hits[index] = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(press.at - shown).count());
    r.press = std::max(r.press.value_or(press.how), press.how); // the least exact
}

void Tracker::save()
{
    sink_.save(game_, account_.record());
}

} // namespace luokapo::recording
