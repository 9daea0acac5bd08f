// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "replay.h"

#include <algorithm>
#include <utility>

namespace luokapo::replay {

using record::Event;
using Kind = Event::Kind;

// Plays a kept course through the rules and compares what they make with what was kept. The
// constructor checks the whole course first and takes event 0, the beginning, as the starting
// state, so playing goes on from event 1. step() does the work for stepTick() and finish(): it
// plays an event, updates the account and notes the first difference. A difference does not stop
// the replay, while an unplayable course is at its end from the outset.
Replay::Replay(std::vector<Event> events, int rules)
    : events_(std::move(events))
{
    const auto onBoard = [](const Event& e) {
        return ((e.kind != Kind::Begin && e.kind != Kind::Tick && e.kind != Kind::Press)
                || (e.cell >= 0 && e.cell < game::kCellCount))
            && (e.kind != Kind::Tick || (record::drawable(e.draw1) && record::drawable(e.draw2)));
    };
    playable_ = game::hasRules(rules) && !events_.empty() && events_.front().kind == Kind::Begin
        && std::all_of(events_.begin(), events_.end(), onBoard);
    if (!playable_)
        return;
    const Event& first = events_.front();
    player_ = record::CoursePlayer(first);
    account_ = record::Account(first.score);
    account_.record().highest = first.highest;
    next_ = 1;
}

// Keeps only the first difference, as later ones may merely follow from it. next_ still points at
// the event being played, because step() moves on after its checks.
void Replay::disagree(Parting::What what, int kept, int made)
{
    if (!mismatch_)
        mismatch_ = Parting{next_, game().state.shijian, what, kept, made};
}

bool Replay::step()
{
    if (atEnd())
        return false;
    const Event& e = events_[next_];
    // A course opens once: a second beginning is told, never played.
    const game::Happened happened = e.kind == Kind::Begin ? game::Happened{} : player_.play(e).happened;
    const game::Game& g = player_.game();
    const game::State& s = g.state;
    using W = Parting::What;
    switch (e.kind) {
    case Kind::Begin:
        disagree(W::Opening, 0, 0);
        break;
    case Kind::Tick:
        account_.ticked(g, happened);
        // At most one difference per event, in this order: kept cell 4 against made cell 2 is told
        // as Cell with 4 and 2, and the score is not looked at.
        if (s.oo != e.cell)
            disagree(W::Cell, e.cell, s.oo);
        else if ((s.qq == game::kTrue) != e.ball)
            disagree(W::Kind, e.ball, s.qq == game::kTrue);
        else if (g.board.interval != e.interval)
            disagree(W::Pace, e.interval, g.board.interval);
        else if (s.fen != e.score)
            disagree(W::Score, e.score, s.fen);
        else if (s.tfen != e.highest)
            disagree(W::Highest, e.highest, s.tfen);
        break;
    case Kind::Press: {
        const bool hit = account_.struck(g, happened).has_value();
        if (hit != e.ball)
            disagree(W::Strike, e.ball, hit);
        else if (s.fen != e.score)
            disagree(W::Score, e.score, s.fen);
        break;
    }
    case Kind::End:
        account_.ended(g, e.end);
        break;
    case Kind::Stop:
    case Kind::Go:
    case Kind::Shown:
        break;
    }
    ++next_;
    return true;
}

void Replay::stepTick()
{
    // step() has already moved on, so the event just played is at next_ - 1.
    while (step())
        if (events_[next_ - 1].kind == Kind::Tick)
            return;
}

void Replay::finish()
{
    while (step()) {
    }
}

std::optional<int> Replay::pressed() const
{
    // next_ is 0 for an unplayable course, where next_ - 1 would wrap around.
    if (next_ == 0 || next_ > events_.size() || events_[next_ - 1].kind != Kind::Press)
        return std::nullopt;
    return events_[next_ - 1].cell;
}

bool sameGame(const record::GameRecord& a, const record::GameRecord& b)
{
    return a.score == b.score && a.highest == b.highest && a.ticks == b.ticks && a.level == b.level
        && a.hits.size() == b.hits.size() && a.cells == b.cells && a.rings == b.rings && a.missed == b.missed
        && a.carried == b.carried && a.end == b.end;
}

} // namespace luokapo::replay
