// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "replay.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "records/packedcourse.h"

namespace luokapo::replay {

using records::Event;
using Kind = Event::Kind;

namespace {

// The two values a tick drew, handed out again.
class Draws final : public game::RandomSource {
public:
    Draws(double a, double b)
        : values_{static_cast<float>(a), static_cast<float>(b)}
    {
    }
    float next() override
    {
        if (values_.empty())
            return 0.0f; // the rules never ask a tick for a third
        const float v = values_.front();
        values_.pop_front();
        return v;
    }

private:
    std::deque<float> values_;
};

} // namespace

Replay::Replay(std::vector<Event> events, int rules)
    : events_(std::move(events))
{
    const auto onBoard = [](const Event& e) {
        return (e.kind != Kind::Begin && e.kind != Kind::Tick && e.kind != Kind::Press)
            || (e.cell >= 0 && e.cell < game::kCellCount);
    };
    playable_ = game::hasRules(rules) && !events_.empty() && events_.front().kind == Kind::Begin
        && std::all_of(events_.begin(), events_.end(), onBoard);
    if (!playable_)
        return;
    const Event& first = events_.front();
    game_ = records::openingOf(first);
    account_ = records::Account(first.score);
    account_.record().highest = first.highest;
    next_ = 1;
}

void Replay::disagree(Parting::What what, int kept, int made)
{
    if (!mismatch_)
        mismatch_ = Parting{next_, game_.state.shijian, what, kept, made};
}

bool Replay::step()
{
    if (atEnd())
        return false;
    const Event& e = events_[next_];
    game::State& s = game_.state;
    switch (e.kind) {
    case Kind::Begin:
        disagree(Parting::What::Opening, 0, 0); // a course opens once
        break;
    case Kind::Tick: {
        Draws draws(e.draw1, e.draw2);
        account_.ticked(game_, game::tick(game_, draws).happened);
        using W = Parting::What;
        if (s.oo != e.cell)
            disagree(W::Cell, e.cell, s.oo);
        else if ((s.qq == game::kTrue) != e.ball)
            disagree(W::Kind, e.ball, s.qq == game::kTrue);
        else if (game_.board.interval != e.interval)
            disagree(W::Pace, e.interval, game_.board.interval);
        else if (s.fen != e.score)
            disagree(W::Score, e.score, s.fen);
        else if (s.tfen != e.highest)
            disagree(W::Highest, e.highest, s.tfen);
        break;
    }
    case Kind::Press: {
        const bool hit = account_.struck(game_, game::strike(game_, e.cell).happened).has_value();
        if (hit != e.ball)
            disagree(Parting::What::Strike, e.ball, hit);
        else if (s.fen != e.score)
            disagree(Parting::What::Score, e.score, s.fen);
        break;
    }
    case Kind::Stop:
    case Kind::Go:
        game::pauseResume(game_);
        break;
    case Kind::End:
        account_.ended(game_, records::endFromName(e.what));
        break;
    case Kind::Shown:
        break;
    }
    ++next_;
    return true;
}

void Replay::stepTick()
{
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
    if (next_ == 0 || next_ > events_.size() || events_[next_ - 1].kind != Kind::Press)
        return std::nullopt;
    return events_[next_ - 1].cell;
}

bool sameGame(const records::GameRecord& a, const records::GameRecord& b)
{
    return a.score == b.score && a.highest == b.highest && a.ticks == b.ticks && a.level == b.level
        && a.hits.size() == b.hits.size() && a.cells == b.cells && a.rings == b.rings && a.missed == b.missed
        && a.carried == b.carried && a.end == b.end;
}

} // namespace luokapo::replay
