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
#include <string>
#include <utility>

#include "game/game.h"
#include "record/account.h"
#include "record/gamerecord.h"

namespace luokapo::recording {

// Where the records go. `save` is called with the whole record each time it
// changes; `game` tells the games of one run apart.
class Sink {
public:
    virtual ~Sink() = default;
    virtual void save(std::uint64_t game, const record::GameRecord& record) = 0;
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
    void begin(std::int64_t nowUtc, const record::Event& opening, Instant at);
    // Something happened `at` in the open game: it joins the game's course,
    // and is written with the next change of the record.
    void note(record::Event event, Instant at);
    // The open game ends, as `g` stands. A game that saw no tick and no
    // strike leaves no record.
    void end(record::End how, const game::Game& g, std::int64_t nowUtc);
    // A tick has run and lit what `happened` says.
    void ticked(const game::Game& g, const game::Happened& happened, std::int64_t nowUtc);
    // The lit ball or ring came on the screen `at`, as `how` tells. A hit
    // struck before word of it came still gets its time now.
    void shown(Instant at, record::Onset how);
    // The clock stopped, whatever the pause button shows: the lit cell's
    // time on screen no longer counts.
    void paused();
    // When the mouse button went down for a strike, and how that was taken.
    using Press = timing::Stamp;
    // The lit cell was struck, as `happened` says: a hit or a ring, by a
    // mouse press or not. A cell lit before the game's first tick counts
    // too: the strike changed this game's score.
    void struck(const game::Game& g, const game::Happened& happened, std::optional<Press> press, std::int64_t nowUtc);

    bool inGame() const { return open_; }
    // The program playing and the display the game is shown on, kept with
    // each game begun from here on (record::GameRecord's words).
    void describe(std::string program, std::string display)
    {
        program_ = std::move(program);
        display_ = std::move(display);
    }
    // The lit ball, or the ring the last tick lit, still waits for its
    // first showing.
    bool awaitingShow() const { return (account_.ballLit() || ringLit_) && !shownAt_ && !acrossPause_; }

private:
    void save();

    Sink& sink_;
    std::string program_, display_;
    bool open_ = false;
    bool seenTick_ = false;
    bool seenStrike_ = false;
    std::uint64_t game_ = 0;
    record::Account account_; // the figures, and the record they are kept in
    Instant begun_{}; // the game's clock counts from here
    void timeHit(std::size_t index, Instant shown, const Press& press);

    bool acrossPause_ = false;
    bool ringLit_ = false; // the last tick lit a ring
    std::optional<Instant> shownAt_;
    std::optional<record::Onset> onset_; // the least exact onset of a ball of the game so far
    // A hit struck before its ball's onset was known: which, and its press.
    std::optional<std::pair<std::size_t, Press>> untimed_;
};

} // namespace luokapo::recording
