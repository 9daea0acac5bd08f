// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "course.h"

#include <algorithm>

#include "record/trials.h"

namespace luokapo::stats {

// Walks a game's events once, in order, turning each tick event into an entry that later events
// fill in: a strike, an onset or a stop belongs to the last tick added. A strike before the first
// tick goes to a separate carried entry instead. Ends and open stretches are closed after the
// walk, once the game's length is known, and the trials are marked last by tick number. The
// figures are worked out apart from this, from the game's hits, rings and events.
Course course(const record::GameRecord& game)
{
    Course c;
    std::size_t hit = 0; // the hits come in the order of their strikes
    int stoppedAt = -1; // while the clock stands still: since when
    int begunAt = 0;    // the pace the game began at
    for (const record::Event& e : game.events) {
        c.lengthMs = std::max(c.lengthMs, e.atMs);
        switch (e.kind) {
        case record::Event::Kind::Tick: {
            CourseTick t;
            t.atMs = e.atMs;
            t.cell = e.cell;
            t.ball = e.ball;
            t.interval = e.interval;
            t.draw1 = e.draw1;
            t.draw2 = e.draw2;
            t.score = e.score;
            t.endMs = e.atMs;
            if (!c.ticks.empty())
                c.ticks.back().endMs = e.atMs;
            // Stands until a press says otherwise: an unstruck ball was let go, an unstruck ring
            // was left.
            t.fate = e.ball ? CourseTick::Fate::LetGo : CourseTick::Fate::Left;
            c.ticks.push_back(t);
            break;
        }
        case record::Event::Kind::Press: {
            const bool beforeAnyTick = c.ticks.empty();
            if (beforeAnyTick && !c.carried) {
                CourseTick t;
                t.cell = e.cell;
                t.ball = e.ball;
                t.fate = e.ball ? CourseTick::Fate::Hit : CourseTick::Fate::Struck;
                // Reads the hit without moving on. The shared step below advances `hit` once, so a
                // carried ball takes hits[0] and the next ball struck hits[1].
                t.reactionMs = e.ball && hit < game.hits.size() ? game.hits[hit] : std::nullopt;
                t.score = e.score;
                t.pressMs = e.atMs;
                t.pressHow = e.press;
                t.paused = stoppedAt >= 0;
                t.interval = begunAt;
                c.carried = t;
            }
            if (!beforeAnyTick) {
                c.ticks.back().score = e.score;
                // The first press of a tick keeps its time; a later one still updates the score
                // and fate.
                if (!c.ticks.back().pressMs) {
                    c.ticks.back().pressMs = e.atMs;
                    c.ticks.back().pressHow = e.press;
                }
            }
            if (e.ball) {
                const std::optional<int> ms = hit < game.hits.size() ? game.hits[hit] : std::nullopt;
                // Advances for untimed hits too, since `hits` holds an empty entry for those;
                // otherwise later times would land on the wrong ticks.
                ++hit;
                if (!beforeAnyTick) {
                    c.ticks.back().fate = CourseTick::Fate::Hit;
                    c.ticks.back().reactionMs = ms;
                }
            } else if (!beforeAnyTick) {
                c.ticks.back().fate = CourseTick::Fate::Struck;
            }
            break;
        }
        case record::Event::Kind::Shown:
            if (!c.ticks.empty() && !c.ticks.back().shownMs) {
                c.ticks.back().shownMs = e.atMs;
                c.ticks.back().shownHow = e.onset;
            }
            break;
        case record::Event::Kind::Stop:
            // A second stop without a go between keeps the earlier start, so the stretch is
            // recorded whole.
            if (stoppedAt < 0)
                stoppedAt = e.atMs;
            if (!c.ticks.empty())
                c.ticks.back().paused = true;
            else if (c.carried)
                c.carried->paused = true;
            break;
        case record::Event::Kind::Go:
            if (stoppedAt >= 0)
                c.stopped.emplace_back(stoppedAt, e.atMs);
            stoppedAt = -1;
            break;
        case record::Event::Kind::Begin:
            begunAt = e.interval;
            break;
        default:
            break;
        }
    }
    // A clock still stopped when the events run out is closed at the last event's time.
    if (stoppedAt >= 0)
        c.stopped.emplace_back(stoppedAt, c.lengthMs);
    if (!c.ticks.empty())
        c.ticks.back().endMs = c.lengthMs;
    if (c.carried)
        c.carried->endMs = c.ticks.empty() ? c.lengthMs : c.ticks.front().atMs;
    // Trials number ticks from 1, so tick 3 marks ticks[2]; a number of 0 or past the last tick
    // marks nothing.
    for (const record::Trial& t : record::trialsOf(game.events))
        if (t.tick > 0 && static_cast<std::size_t>(t.tick) <= c.ticks.size())
            c.ticks[static_cast<std::size_t>(t.tick) - 1].trial = true;
    return c;
}

// Shown counts stay empty without events, so a missing course isn't taken for zero balls. When
// every timed hit is a guess, fastestMs is none though slowestMs is set.
Figures figures(const record::GameRecord& game)
{
    Figures f;
    f.ballsHit = static_cast<int>(game.hits.size());
    f.ringsStruck = game.rings;
    if (!game.events.empty()) {
        const record::TrialCount shown = record::countOf(game.events);
        f.ballsShown = shown.balls;
        f.ringsShown = shown.rings;
    }
    f.times = timesOf(game);
    f.guesses = static_cast<int>(std::count_if(f.times.begin(), f.times.end(), [](int t) { return t < kGuessMs; }));
    f.medianMs = median(f.times);
    f.spread = spread(f.times);
    if (!f.times.empty()) {
        // A guess is no reaction: the fastest is the fastest hit not one.
        for (const int t : f.times)
            if (t >= kGuessMs && (!f.fastestMs || t < *f.fastestMs))
                f.fastestMs = t;
        f.slowestMs = *std::max_element(f.times.begin(), f.times.end());
    }
    return f;
}

} // namespace luokapo::stats
