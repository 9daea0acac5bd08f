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
#include <string>
#include <utility>
#include <vector>

namespace luokapo::records {

struct Event {
    enum class Kind {
        Begin, // what: "start", "restart", "tick", "strike" (what began it);
               // cell, ball: the lit cell then; score, highest, interval: the counters
        Tick,  // draw1, draw2; cell, ball: what it lit; interval: set after it;
               // highest: after it
        Shown, // the lit ball came on the screen; what: how that was taken (an onset's name)
        Press, // a strike; cell; ball: a hit (else a ring); score: after it;
               // what: "event" (the window system's stamp), "delivered", or empty (no mouse)
        Stop,  // the clock stopped; what: "button" or "records"
        Go,    // the clock runs again; what: "button"
        End,   // what: the end's name
    };
    Kind kind = Kind::Tick;
    int atMs = 0;
    std::string what;
    int cell = 0; // 0–8
    bool ball = false;
    int score = 0;
    int highest = 0;
    int interval = 0;
    double draw1 = 0;
    double draw2 = 0;
    bool operator==(const Event&) const = default;

    static Event of(Kind kind, std::string what = {})
    {
        Event e;
        e.kind = kind;
        e.what = std::move(what);
        return e;
    }
};

// "begin", "tick", … as the records file spells each kind.
const char* kindName(Event::Kind kind);
std::optional<Event::Kind> kindFromName(const std::string& name);

} // namespace luokapo::records
