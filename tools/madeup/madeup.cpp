// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "madeup.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

#include "game/game.h"
#include "record/account.h"
#include "recording/tracker.h"

namespace luokapo::madeup {

namespace {

// Plays one whole game from a seed by stepping the rules tick by tick, and tells the tracker of
// each step on an invented millisecond clock. One generator feeds both the rules' draws and the
// player's choices, so a single draw more or less changes all that follows. Drawn keeps what the
// rules drew for the tick's event, and Kept holds the pointer the finished record is copied from.
class Drawn final : public game::RandomSource {
public:
    explicit Drawn(std::mt19937& gen)
        : gen_(gen)
    {
    }
    float next() override
    {
        // The top 24 of 32 bits fit a float exactly, so the largest, 16777215, gives just under 1
        // and never rounds up to it.
        const float v = static_cast<float>(gen_() >> 8) * 0x1p-24f;
        taken.push_back(v);
        return v;
    }
    std::vector<float> taken;

private:
    std::mt19937& gen_;
};

// Where the tracker hands the record as it stands: the tracker's own,
// read once the game is over.
class Kept final : public recording::Sink {
public:
    void save(std::uint64_t, const record::GameRecord& record) override { last = &record; }
    const record::GameRecord* last = nullptr;
};

} // namespace

record::GameRecord madeUpGame(unsigned seed, int carried)
{
    std::mt19937 gen(seed);
    std::normal_distribution<double> reaction(330, 60);
    std::uniform_real_distribution<double> chance(0, 1);
    game::Game g;
    game::chongzhi(g);
    // Set after the reset, which would wipe it, and before the start, which keeps the score.
    g.state.fen = static_cast<game::Int16>(carried);
    g.state.tfen = static_cast<game::Int16>(carried);
    game::start(g, game::StartForm::Button);

    // Kept as the game keeps one it plays: through the tracker, on a clock
    // of its own, each step as the rules tell it.
    using Instant = recording::Tracker::Instant;
    // Declared before the tracker, so it is destroyed after it.
    Kept kept;
    recording::Tracker tracker(kept);
    const std::int64_t began = 1797300000 + seed;
    const Instant zero{};
    const auto on = [&](int ms) { return zero + std::chrono::milliseconds(ms); };
    tracker.begin(began, withCounters(record::Event::beginning(record::Event::Began::Start), g), zero);
    int at = 0;
    const auto utc = [&] { return began + at / 1000; };
    for (int tick = 1; tick <= game::kGameLength; ++tick) {
        at += g.board.interval;
        // Both events lie 900 ms before `at`, which moves 8000 between them: with `at` at 25000,
        // stop is 24100, go 32100 and the tick 33000.
        if (tick == 25) { // a pause of eight seconds
            game::pauseResume(g);
            tracker.note(record::Event::stop(record::Event::By::Button), on(at - 900));
            tracker.paused();
            at += 8000;
            game::pauseResume(g);
            tracker.note(record::Event::go(record::Event::By::Button), on(at - 900));
        }
        Drawn draws(gen);
        const game::Outcome out = game::tick(g, draws);
        record::Event t = withCounters(record::Event::of(record::Event::Kind::Tick), g);
        // Relies on the rules drawing at least twice in every tick, the last included.
        t.draw1 = draws.taken[0];
        t.draw2 = draws.taken[1];
        tracker.note(t, on(at));
        tracker.ticked(g, out.happened, utc());
        if (out.happened.timeUp)
            break;
        const bool ball = out.happened.lit->ball;
        const int onset = at + 12;
        tracker.shown(on(onset), record::Onset::Presented);
        // Ball or ring, one draw is taken here; the score is looked at only after it.
        const bool strike = ball ? chance(gen) < 0.85 : chance(gen) < 0.06 && g.state.fen > 300;
        if (!strike)
            continue;
        // One struck ball in twenty is a guess, at 60 to 89 ms; a ring skips that draw.
        const int ms = ball && chance(gen) < 0.05 ? 60 + static_cast<int>(chance(gen) * 30)
                                                  : std::clamp(static_cast<int>(reaction(gen)), 150, 900);
        // What passes is at most interval - 21, so with the onset's 12 ms the press falls at least
        // 9 ms before the next tick.
        if (ms >= g.board.interval - 20)
            continue; // too slow: the ball is let go
        const game::Outcome struck = game::strike(g, g.state.oo);
        record::Event press = withCounters(record::Event::pressed(record::PressTime::WindowSystem), g);
        press.cell = struck.happened.cell;
        press.ball = struck.happened.struck == game::Happened::Struck::Ball;
        tracker.note(press, on(onset + ms));
        tracker.struck(g, struck.happened, recording::Tracker::Press{on(onset + ms), record::PressTime::WindowSystem}, utc());
    }
    tracker.note(record::Event::ended(record::End::TimeUp), on(at));
    tracker.end(record::End::TimeUp, g, utc());
    // Copied out while the tracker still lives; at least one save must have come before.
    return *kept.last;
}

} // namespace luokapo::madeup
