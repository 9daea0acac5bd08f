// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "session.h"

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

} // namespace

Session::Session(Recorder* recorder)
    : recorder_(recorder)
{
    if (recorder_)
        tracker_.emplace(*recorder_);
}

void Session::ending(End how, const game::Game& g)
{
    if (tracker_)
        tracker_->end(how, counters(g), nowUtc());
}

void Session::began(const game::Game& g)
{
    if (tracker_)
        tracker_->begin(nowUtc(), g.state.fen);
}

void Session::beginIfNone(int carried)
{
    if (!tracker_->inGame())
        tracker_->begin(nowUtc(), carried);
}

void Session::ticked(const game::Game& g, const game::Happened& happened)
{
    if (!tracker_)
        return;
    beginIfNone(g.state.fen); // a tick leaves the score as it was
    tracker_->ticked(counters(g), happened.lit && happened.lit->ball, nowUtc());
    if (happened.timeUp) {
        tracker_->end(End::TimeUp, counters(g), nowUtc());
        recorder_->flush(kTimeUpWrite);
    }
}

void Session::struck(const game::Game& g, const game::Happened& happened, std::optional<Press> press)
{
    if (!tracker_ || happened.struck == game::Happened::Struck::Nothing)
        return;
    beginIfNone(g.state.fen - happened.points); // the score before the strike
    tracker_->struck(happened.struck == game::Happened::Struck::Ball, happened.cell, counters(g), press, nowUtc());
    if (happened.gameOver)
        tracker_->end(End::GameOver, counters(g), nowUtc());
}

void Session::stepped(const game::Game& g)
{
    if (tracker_ && clockRuns_ && !g.board.timerEnabled)
        tracker_->paused();
    clockRuns_ = g.board.timerEnabled;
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
    tracker_->end(End::Exit, counters(g), nowUtc());
    recorder_->finish(bound);
}

} // namespace luokapo::records
