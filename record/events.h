// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// A game's course, event by event, as the records keep it: how it began (with
// the counters it began with), every tick with the two draws it took, every
// ball's coming on the screen, every strike with its press, the clock
// stopping and going again, and how it ended. Each has its time on the game's
// clock: milliseconds since the game began, from the same stamps the reaction
// times come from. With the draws and the strikes, the rules play the game
// again exactly.
#pragma once

#include <optional>

#include "timing/stamps.h"

namespace luokapo::record {

using timing::Onset;
using timing::PressTime;

// How a game ended; a game still open has none.
enum class End { TimeUp, GameOver, Back, Restart, Start, Exit, Interrupted };

struct Event {
    enum class Kind {
        Begin, // began; cell, ball: the lit cell then; score, highest, interval: the counters
        Tick,  // draw1, draw2; cell, ball: what it lit; interval: set after it;
               // highest: after it
        Shown, // the ball or ring lit came on the screen; onset: how that was taken
        Press, // a strike; cell; ball: a hit (else a ring); score: after it;
               // press: how its moment was taken (none: no mouse)
        Stop,  // the clock stopped; by: who stopped it
        Go,    // the clock runs again; by: who started it
        End,   // end: how the game ended
    };
    // What began a game: a command, or a tick or a strike while none was open.
    enum class Began { Start, Restart, Tick, Strike };
    // Who stopped or started the clock.
    enum class By { Button, Records };

    Kind kind = Kind::Tick;
    int atMs = 0;
    // Each kind's own word; the others stand at their first value.
    Began began = Began::Start;
    Onset onset = Onset::Presented;
    std::optional<PressTime> press;
    By by = By::Button;
    End end = End::TimeUp;
    int cell = 0; // 0–8
    bool ball = false;
    int score = 0;
    int highest = 0;
    int interval = 0;
    double draw1 = 0;
    double draw2 = 0;
    bool operator==(const Event&) const = default;

    static Event of(Kind kind)
    {
        Event e;
        e.kind = kind;
        return e;
    }
    static Event beginning(Began how)
    {
        Event e = of(Kind::Begin);
        e.began = how;
        return e;
    }
    static Event shown(Onset how)
    {
        Event e = of(Kind::Shown);
        e.onset = how;
        return e;
    }
    static Event pressed(std::optional<PressTime> how)
    {
        Event e = of(Kind::Press);
        e.press = how;
        return e;
    }
    static Event stop(By by)
    {
        Event e = of(Kind::Stop);
        e.by = by;
        return e;
    }
    static Event go(By by)
    {
        Event e = of(Kind::Go);
        e.by = by;
        return e;
    }
    static Event ended(End how)
    {
        Event e = of(Kind::End);
        e.end = how;
        return e;
    }
};

// A value the game's random source can hand out: a number in [0, 1). The
// rules are never handed any other.
inline bool drawable(double d)
{
    return d >= 0 && d < 1; // false for NaN too
}

// The course as the records keep it: each kind with only the values it has
// (a press keeps no pace, a stop no counters), the others at their first.
inline Event kept(Event e)
{
    using Kind = Event::Kind;
    const Event none;
    const bool counters = e.kind == Kind::Begin || e.kind == Kind::Tick || e.kind == Kind::Press;
    if (!counters)
        e.cell = 0, e.ball = false, e.score = 0, e.highest = 0;
    if (e.kind != Kind::Begin && e.kind != Kind::Tick)
        e.interval = 0;
    if (e.kind != Kind::Tick)
        e.draw1 = 0, e.draw2 = 0;
    if (e.kind != Kind::Begin)
        e.began = none.began;
    if (e.kind != Kind::Shown)
        e.onset = none.onset;
    if (e.kind != Kind::Press)
        e.press = none.press;
    if (e.kind != Kind::Stop && e.kind != Kind::Go)
        e.by = none.by;
    if (e.kind != Kind::End)
        e.end = none.end;
    return e;
}

} // namespace luokapo::record
