// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "session.h"

#include <algorithm>
#include <ctime>

namespace luokapo::records {

namespace {

std::int64_t nowUtc()
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

Counters counters(const game::Game& g)
{
    const game::State& s = g.state;
    return {s.fen, s.tfen, s.shijian, s.k};
}

using Instant = Session::Instant;

Instant now()
{
    return std::chrono::steady_clock::now();
}

// The game as it stands, as the opening of a game's course.
Event opening(const game::Game& g, const char* by)
{
    const game::State& s = g.state;
    Event e = Event::of(Event::Kind::Begin, by);
    e.cell = s.oo;
    e.ball = s.qq == game::kTrue;
    e.score = s.fen;
    e.highest = s.tfen;
    e.interval = g.board.interval;
    return e;
}

} // namespace

Session::Session(Recorder* recorder)
    : recorder_(recorder)
{
    // The tracker exists exactly when there is a recorder, so a method that has checked tracker_
    // may use recorder_ without a check of its own.
    if (recorder_)
        tracker_.emplace(*recorder_);
}

// Needs a tracker: it is not checked here, so each caller must have done so.
void Session::note(Event event)
{
    tracker_->note(std::move(event), now());
}

void Session::ending(End how, const game::Game& g)
{
    if (!tracker_)
        return;
    note(Event::of(Event::Kind::End, endName(how)));
    tracker_->end(how, counters(g), nowUtc());
}

void Session::began(const game::Game& g, End how)
{
    if (tracker_)
        tracker_->begin(nowUtc(), opening(g, endName(how)), now());
}

void Session::beginIfNone(const char* by, Instant at)
{
    if (tracker_->inGame())
        return;
    // last_ is already a Begin event, so only `what` is filled in. It holds the counters from
    // before the tick or strike now being handled, whereas the game handed to the caller has
    // already moved on.
    Event first = last_;
    first.what = by;
    tracker_->begin(nowUtc(), first, at);
}

void Session::ticked(const game::Game& g, const game::Happened& happened, const std::vector<float>& draws)
{
    if (!tracker_)
        return;
    beginIfNone("tick", now()); // a tick leaves the score as it was
    Event tick = opening(g, "");
    tick.kind = Event::Kind::Tick;
    // Both draws are kept or neither: with any other count the event keeps its own defaults.
    if (draws.size() == 2) {
        tick.draw1 = draws[0];
        tick.draw2 = draws[1];
    }
    note(std::move(tick));
    tracker_->ticked(counters(g), happened.lit && happened.lit->ball, nowUtc());
    // The end goes to the tracker first, so that the flush, which waits up to kTimeUpWrite, has it
    // to write.
    if (happened.timeUp) {
        ending(End::TimeUp, g);
        recorder_->flush(kTimeUpWrite);
    }
}

void Session::struck(const game::Game& g, const game::Happened& happened, std::optional<Press> press)
{
    if (!tracker_ || happened.struck == game::Happened::Struck::Nothing)
        return;
    // A press is never placed later than the present: one stamped 5 ms ahead of now() counts as
    // struck now.
    const Instant at = press ? std::min(press->at, now()) : now();
    beginIfNone("strike", at);
    const bool hit = happened.struck == game::Happened::Struck::Ball;
    // The rules have run, so the score and pace here are those after the strike. The cell and the
    // ball come from `happened` instead, as what was struck.
    Event pressed = opening(g, press ? (press->stamped ? "event" : "delivered") : "");
    pressed.kind = Event::Kind::Press;
    pressed.cell = happened.cell;
    pressed.ball = hit;
    tracker_->note(std::move(pressed), at);
    tracker_->struck(hit, happened.cell, counters(g), press, nowUtc());
    if (happened.gameOver)
        ending(End::GameOver, g);
}

void Session::stepped(const game::Game& g)
{
    // Compares with the clock as the step before left it, so paused() is called once when it stops
    // and not again while it stays stopped.
    if (tracker_ && clockRuns_ && !g.board.timerEnabled)
        tracker_->paused();
    clockRuns_ = g.board.timerEnabled;
    // Has to come after ticked() or struck() of the same step. Were it taken before them, a game
    // begun by a strike would open with the points of that strike already in its score.
    last_ = opening(g, "");
}

void Session::pausedOrResumed(const game::Game& g, bool forRecords)
{
    if (!tracker_)
        return;
    if (g.board.timerEnabled)
        note(Event::of(Event::Kind::Go, "button"));
    else
        note(Event::of(Event::Kind::Stop, forRecords ? "records" : "button"));
}

void Session::ballShown(Instant at, Onset how)
{
    if (tracker_)
        tracker_->ballShown(at, how);
}

void Session::finish(std::chrono::milliseconds bound, const game::Game& g)
{
    if (!tracker_)
        return;
    ending(End::Exit, g);
    recorder_->finish(bound);
}

} // namespace luokapo::records
