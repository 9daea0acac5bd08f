// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// A kept game played again by the rules themselves: the game begins with the
// counters its course opens with, each tick draws the values it drew then
// (from a scripted source), each strike strikes, each stop or start of the
// clock is the pause button's command. Nothing here knows the rules but by
// calling them; whatever they make is checked against what was kept.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "game/game.h"
#include "record/account.h"
#include "record/courseplayer.h"
#include "record/events.h"
#include "record/gamerecord.h"

namespace luokapo::replay {

class Replay {
public:
    // A course that does not open with its beginning, that names a cell
    // off the board or a draw no random source gives, or was played by
    // rules (`rules`, their version) this game does not have, cannot be
    // played: it never reaches the rules.
    explicit Replay(std::vector<record::Event> events, int rules = game::kRulesVersion);

    bool playable() const { return playable_; }
    bool atEnd() const { return !playable_ || next_ >= events_.size(); }
    // The events played so far; the next one, if any.
    std::size_t position() const { return next_; }
    const record::Event* upcoming() const { return atEnd() ? nullptr : &events_[next_]; }
    const std::vector<record::Event>& events() const { return events_; }

    // Plays the next event; false at the end.
    bool step();
    // Plays up to and including the next tick (or to the end).
    void stepTick();
    // Plays everything.
    void finish();

    // The game as the rules have made it so far.
    const game::Game& game() const { return player_.game(); }
    // The last event played, if a strike: the cell the player pressed.
    std::optional<int> pressed() const;
    // The first event at which the rules made something other than what was
    // kept; none while they agree.
    std::optional<std::size_t> mismatch() const { return mismatch_ ? std::optional(mismatch_->at) : std::nullopt; }

    // Where and how the rules first parted from what was kept: the event,
    // the tick it came in, what differs, and the two values (the kept one
    // and the rules' own).
    struct Parting {
        enum class What { Opening, Cell, Kind, Pace, Score, Highest, Strike };
        std::size_t at = 0;
        int tick = 0;
        What what = What::Opening;
        int kept = 0;
        int made = 0;
    };
    const std::optional<Parting>& parting() const { return mismatch_; }

    // The record the course made so far: counters, hits (untimed), cells,
    // rings, balls let go, the carried score and the end.
    const record::GameRecord& record() const { return account_.record(); }

private:
    void disagree(Parting::What what, int kept, int made);

    std::vector<record::Event> events_;
    bool playable_ = false;
    std::size_t next_ = 0;
    record::CoursePlayer player_;
    record::Account account_;
    std::optional<Parting> mismatch_;
};

// Whether two records tell the same game: score, highest, ticks, level,
// hits and their cells, rings, balls let go, carried score and end (the
// times aside).
bool sameGame(const record::GameRecord& a, const record::GameRecord& b);

} // namespace luokapo::replay
