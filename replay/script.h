// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// A kept game as a script for the scripted driver: played with
// `luokapo-drive --record`, it plays the game again, draw for draw and
// strike for strike, and the driver's record of it has the same score,
// carried score, hits, rings and cells. A game that began with a score
// carried in, or with a cell still lit from the game before, gets that first:
// a game of its own that wins the score and lights the cell, then a start,
// which keeps both.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>
#include <string>

#include "record/gamerecord.h"

namespace luokapo::replay {

// The script, or none for a game kept without its course. It begins from a
// fresh program, made to find the score and lit cell the game began with.
std::optional<std::string> driverScript(const record::GameRecord& game);

// The course of the game numbered `id` in the file, read when it is
// needed: none when it has none.
using CourseOf = std::function<std::optional<std::vector<record::Event>>(std::int64_t id)>;

// Writes to `out` the script of `game` (its course in its events) as its
// program played it: first the games that program played before it
// (`before`: their numbers in the file, oldest first; each one's course read
// through `courseOf` as its turn comes, so that a long run is never held
// whole), from the program's start, so that `game` begins with the very
// counters, pace and lit cell it began with. False, with nothing written,
// when a game of the run has no course (and, should a course no longer read
// by its turn, false with the script unfinished).
bool runScript(std::ostream& out, const record::GameRecord& game, const std::vector<std::int64_t>& before,
               const CourseOf& courseOf);

// A course's events after its beginning as driver commands; `last`: the
// script ends with it (its end is shown), else another game follows.
void playCourse(std::ostream& out, const std::vector<record::Event>& events, bool last);

// A draw as the driver reads it back to the same value: a plain decimal.
std::string drawText(double value);

} // namespace luokapo::replay
