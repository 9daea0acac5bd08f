// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "madeup.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "game/game.h"

namespace luokapo::replay {

using records::Event;

namespace {

// Plays one game through the rules and records it as it goes. A single seeded generator feeds
// everything: the rules' own draws, which this source also keeps, and the player's chances and
// reaction times. So the order of calls on it decides the game, and an added or moved draw changes
// whatever follows for that seed. Each tick's draws are copied into its event, which is what lets
// the course be played again.
class Kept final : public game::RandomSource {
public:
    explicit Kept(std::mt19937& gen)
        : gen_(gen)
    {
    }
    float next() override
    {
        // The shift leaves 24 bits, which a float holds exactly, so the largest value is
        // 16777215/16777216 and 1.0 is never returned.
        const float v = static_cast<float>(gen_() >> 8) * 0x1p-24f;
        taken.push_back(v);
        return v;
    }
    std::vector<float> taken;

private:
    std::mt19937& gen_;
};

} // namespace

records::GameRecord madeUpGame(unsigned seed, int carried)
{
    std::mt19937 gen(seed);
    std::normal_distribution<double> reaction(330, 60);
    std::uniform_real_distribution<double> chance(0, 1);
    game::Game g;
    game::chongzhi(g);
    g.state.fen = static_cast<game::Int16>(carried);
    g.state.tfen = static_cast<game::Int16>(carried);
    game::start(g, game::StartForm::Button);

    records::GameRecord r;
    r.began = 1797300000 + seed;
    r.carried = carried;
    r.onset = records::Onset::Presented;
    // Reads the state as it is now, so it is called after the rules have moved, not before.
    const auto counters = [&](Event e) {
        e.cell = g.state.oo;
        e.ball = g.state.qq == game::kTrue;
        e.score = g.state.fen;
        e.highest = g.state.tfen;
        e.interval = g.board.interval;
        return e;
    };
    Event begin = counters(Event::of(Event::Kind::Begin, "start"));
    r.events.push_back(begin);
    int at = 0;
    bool ballLit = false;
    for (int tick = 1; tick <= game::kGameLength; ++tick) {
        at += g.board.interval;
        if (tick == 25) { // a pause of eight seconds
            r.events.push_back(Event::of(Event::Kind::Stop, "button"));
            // Only the times show the pause: with the tick due at 20000, Stop is at 19100, Go at
            // 27100 and the tick moves to 28000.
            r.events.back().atMs = at - 900;
            at += 8000;
            r.events.push_back(Event::of(Event::Kind::Go, "button"));
            r.events.back().atMs = at - 900;
        }
        if (ballLit)
            ++r.missed;
        // A fresh source for each tick, so that the first two entries taken are this tick's draws.
        Kept draws(gen);
        const game::Outcome out = game::tick(g, draws);
        Event t = counters(Event::of(Event::Kind::Tick));
        t.atMs = at;
        t.draw1 = draws.taken[0];
        t.draw2 = draws.taken[1];
        r.events.push_back(t);
        ballLit = out.happened.lit->ball;
        if (out.happened.timeUp)
            break;
        const int onset = at + 12;
        if (ballLit) {
            Event shown = Event::of(Event::Kind::Shown, "presented");
            shown.atMs = onset;
            r.events.push_back(shown);
        }
        const bool strike = ballLit ? chance(gen) < 0.85 : chance(gen) < 0.06 && g.state.fen > 300;
        if (!strike)
            continue;
        const int ms = ballLit && chance(gen) < 0.05 ? 60 + static_cast<int>(chance(gen) * 30)
                                                      : std::clamp(static_cast<int>(reaction(gen)), 150, 900);
        // With an interval of 500 the slowest press kept is 479 ms, at 491 after the tick, so it
        // stays ahead of the next one.
        if (ms >= g.board.interval - 20)
            continue; // too slow: the ball is let go
        const bool hit = ballLit;
        game::strike(g, g.state.oo);
        Event press = counters(Event::of(Event::Kind::Press, "event"));
        // The counters were read after the strike; the event must say what was lit before it.
        press.ball = hit;
        press.atMs = onset + ms;
        r.events.push_back(press);
        if (hit) {
            r.hits.emplace_back(ms);
            // Events count cells from 0, the record from 1.
            r.cells.emplace_back(g.state.oo + 1);
            ballLit = false;
        } else {
            ++r.rings;
        }
    }
    if (ballLit)
        ++r.missed;
    Event end = Event::of(Event::Kind::End, "time-up");
    end.atMs = at;
    r.events.push_back(end);
    r.end = records::End::TimeUp;
    r.score = g.state.fen;
    r.highest = g.state.tfen;
    r.ticks = g.state.shijian;
    r.level = g.state.k;
    r.ended = r.began + at / 1000;
    r.pressStamped = true;
    return r;
}

} // namespace luokapo::replay
