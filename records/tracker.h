// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// Keeps the record of the game being played: when it began, what each tick
// lit, every hit with its reaction time, the rings struck, the balls left
// unhit, and how it ended. The window layer tells it what happened and when;
// it hands each new state of the record to a sink, which stores it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>

#include "records/stats.h"

namespace luokapo::records {

// Where the records go. `save` is called with the whole record each time it
// changes; `game` tells the games of one run apart.
class Sink {
public:
    virtual ~Sink() = default;
    virtual void save(std::uint64_t game, const GameRecord& record) = 0;
};

// The numbers of the game state a record keeps.
struct Counters {
    int score = 0;
    int highest = 0;
    int ticks = 0;
    int level = 0;
};

class Tracker {
public:
    using Instant = std::chrono::steady_clock::time_point;

    explicit Tracker(Sink& sink)
        : sink_(sink)
    {
    }

    // A new game begins (end the open one first): a start, a restart, or
    // the first tick or strike while none is open. `carried` is the score
    // it begins with.
    void begin(std::int64_t nowUtc, int carried = 0);
    // The same, with the event that opens its course: the game's clock
    // starts `at`, and the score it begins with is `opening.score`.
    void begin(std::int64_t nowUtc, const Event& opening, Instant at);
    // Something happened `at` in the open game: it joins the game's course,
    // and is written with the next change of the record.
    void note(Event event, Instant at);
    // The open game ends. A game that saw no tick and no strike leaves no
    // record.
    void end(End how, const Counters& c, std::int64_t nowUtc);
    // A tick lit a ball or a ring.
    void ticked(const Counters& c, bool ball, std::int64_t nowUtc);
    // The lit ball came on the screen `at`, as `how` tells. A hit struck
    // before word of it came still gets its time now.
    void ballShown(Instant at, Onset how);
    // The clock stopped, whatever the pause button shows: the lit ball's
    // time on screen no longer counts.
    void paused();
    // When the mouse button went down for a strike; `stamped` when the
    // window system said so, not only the moment the game heard of it.
    struct Press {
        Instant at;
        bool stamped = false;
    };
    // The lit cell (0–8) was struck: a hit or a ring, by a mouse press or
    // not. A cell lit before the game's first tick counts too: the strike
    // changed this game's score.
    void struck(bool hit, int cell, const Counters& c, std::optional<Press> press, std::int64_t nowUtc);

    bool inGame() const { return open_; }
    // The lit ball still waits for its first showing.
    bool awaitingShow() const { return ballLit_ && !shownAt_ && !acrossPause_; }

private:
    void take(const Counters& c);
    void save();

    Sink& sink_;
    bool open_ = false;
    bool seenTick_ = false;
    bool seenStrike_ = false;
    std::uint64_t game_ = 0;
    GameRecord record_;
    Instant begun_{}; // the game's clock counts from here
    void timeHit(std::size_t index, Instant shown, const Press& press);

    bool ballLit_ = false; // a ball is lit and not yet hit
    bool acrossPause_ = false;
    std::optional<Instant> shownAt_;
    std::optional<Onset> onset_; // the least exact onset of the game so far
    // A hit struck before its ball's onset was known: which, and its press.
    std::optional<std::pair<std::size_t, Press>> untimed_;
};

} // namespace luokapo::records
