// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "courseplayer.h"

namespace luokapo::record {

namespace {

bool onBoard(int cell)
{
    return cell >= 0 && cell < game::kCellCount;
}

} // namespace

game::Game openingOf(const Event& begin)
{
    // The board as a start leaves it, with the counters the course kept.
    game::Game g;
    game::chongzhi(g);
    game::start(g, game::StartForm::Button);
    game::State& s = g.state;
    s.fen = static_cast<game::Int16>(begin.score);
    s.tfen = static_cast<game::Int16>(begin.highest);
    s.oo = static_cast<game::Int16>(begin.cell);
    s.qq = begin.ball ? game::kTrue : game::kFalse;
    if (onBoard(begin.cell))
        g.board.cells[static_cast<std::size_t>(begin.cell)].enabled = true;
    g.board.score = game::scoreText(s.fen);
    g.board.interval = begin.interval;
    return g;
}

game::Outcome CoursePlayer::play(const Event& e)
{
    using Kind = Event::Kind;
    switch (e.kind) {
    case Kind::Begin:
        game_ = openingOf(e);
        return {};
    case Kind::Tick: {
        if (!drawable(e.draw1) || !drawable(e.draw2))
            return {}; // no random source gives it: nothing for the rules to draw
        draws_.push({static_cast<float>(e.draw1), static_cast<float>(e.draw2)});
        return game::tick(game_, draws_);
    }
    case Kind::Press:
        if (!onBoard(e.cell))
            return {}; // nothing the rules could strike
        return game::strike(game_, e.cell);
    case Kind::Stop:
    case Kind::Go:
        return game::pauseResume(game_);
    case Kind::Shown:
    case Kind::End:
        break;
    }
    return {};
}

} // namespace luokapo::record
