// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// A course played through the rules themselves, an event at a time: its
// beginning sets the game up as it opened (the counters, the lit cell, the
// pace, the clock running), each tick draws the two values it drew then,
// each press strikes its cell, each stop or go is the pause button's
// command. Nothing here works out what the rules would do: the packed
// course's check, the replay, the game's page and `--replay` all play a
// course so.
#pragma once

#include "game/game.h"
#include "game/scripteddraws.h"
#include "record/events.h"

namespace luokapo::record {

// A game set up as a course's beginning has it.
game::Game openingOf(const Event& begin);

class CoursePlayer {
public:
    CoursePlayer() = default;
    explicit CoursePlayer(const Event& begin)
        : game_(openingOf(begin))
    {
    }

    // Plays `e` as the rules would have: what they did is given back; a
    // shown ball or an end leaves the game as it is, and so does an event
    // the rules could never be handed (a cell off the board, a draw outside
    // [0, 1)).
    game::Outcome play(const Event& e);

    const game::Game& game() const { return game_; }
    // The counters of an event the rules did not make stand from here on.
    game::Game& game() { return game_; }

private:
    game::Game game_;
    game::ScriptedDraws draws_; // a tick's two, in turn
};

} // namespace luokapo::record
