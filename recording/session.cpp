// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "session.h"

#include <algorithm>
#include <ctime>

namespace luokapo::recording {

namespace {

// Turns each step of the rules into events and figures for the tracker, which passes the growing
// record on to the recorder. Without a recorder there is no tracker, and nothing is kept.
// Wall-clock time dates a game's beginning and end, while the steady clock times what happens
// within it. `stepped` has to come last in a step, because a game begun by a tick or strike opens
// with the counters it kept.
std::int64_t nowUtc()
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

using Instant = Session::Instant;

Instant now()
{
    return std::chrono::steady_clock::now();
}

} // namespace

Session::Session(Recorder* recorder)
    : recorder_(recorder)
{
    if (recorder_)
        tracker_.emplace(*recorder_);
}

void Session::note(record::Event event)
{
    tracker_->note(std::move(event), now());
}

void Session::ending(record::End how, const game::Game& g)
{
    if (!tracker_)
        return;
    // Noted before `end` closes the game, since a closed game takes no more events.
    note(record::Event::ended(how));
    tracker_->end(how, g, nowUtc());
}

void Session::began(const game::Game& g, record::End how)
{
    if (tracker_)
        tracker_->begin(nowUtc(), withCounters(record::Event::beginning(how == record::End::Restart ? Began::Restart : Began::Start), g),
                        now());
}

void Session::beginIfNone(Began by, Instant at)
{
    if (tracker_->inGame())
        return;
    // By now `g` already holds the outcome of the tick or strike, so the opening counters come
    // from the step before.
    record::Event first = last_;
    first.began = by;
    tracker_->begin(nowUtc(), first, at);
}

void Session::ticked(const game::Game& g, const game::Happened& happened, const std::vector<float>& draws)
{
    if (!tracker_)
        return;
    beginIfNone(Began::Tick, now()); // a tick leaves the score as it was
    record::Event tick = withCounters(record::Event::of(record::Event::Kind::Tick), g);
    if (draws.size() == 2) {
        tick.draw1 = draws[0];
        tick.draw2 = draws[1];
    }
    note(std::move(tick));
    tracker_->ticked(g, happened, nowUtc());
    if (happened.timeUp) {
        ending(record::End::TimeUp, g);
        // `ending` has just queued the last state; play goes on after 150 ms even if it is not
        // written yet.
        recorder_->flush(kTimeUpWrite);
    }
}

void Session::struck(const game::Game& g, const game::Happened& happened, std::optional<Press> press)
{
    if (!tracker_ || happened.struck == game::Happened::Struck::Nothing)
        return;
    // A stamp later than the present is cut back to it. A game begun here opens at the same
    // instant, so its press stands at 0 ms.
    const Instant at = press ? std::min(press->at, now()) : now();
    beginIfNone(Began::Strike, at);
    record::Event pressed = withCounters(record::Event::pressed(press ? std::optional(press->how) : std::nullopt), g);
    pressed.cell = happened.cell;
    pressed.ball = happened.struck == game::Happened::Struck::Ball;
    tracker_->note(std::move(pressed), at);
    tracker_->struck(g, happened, press, nowUtc());
    if (happened.gameOver)
        ending(record::End::GameOver, g);
}

void Session::stepped(const game::Game& g)
{
    // Only the change from running to stopped counts, so this is tested before `clockRuns_` is
    // updated.
    if (tracker_ && clockRuns_ && !g.board.timerEnabled)
        tracker_->paused();
    clockRuns_ = g.board.timerEnabled;
    last_ = withCounters(record::Event::of(record::Event::Kind::Begin), g);
}

void Session::pausedOrResumed(const game::Game& g, bool forRecords)
{
    if (!tracker_)
        return;
    if (g.board.timerEnabled)
        note(record::Event::go(record::Event::By::Button));
    else
        note(record::Event::stop(forRecords ? record::Event::By::Records : record::Event::By::Button));
}

void Session::shown(Instant at, record::Onset how)
{
    if (tracker_)
        tracker_->shown(at, how);
}

void Session::finish(std::chrono::milliseconds bound, const game::Game& g)
{
    if (!tracker_)
        return;
    // Handed in first, because the recorder writes nothing after its own `finish`.
    ending(record::End::Exit, g);
    recorder_->finish(bound);
}

} // namespace luokapo::recording
