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

#include <optional>
#include <ostream>
#include <vector>
#include <string>

#include "records/stats.h"

namespace luokapo::replay {

// The script, or none for a game kept without its course. It begins from a
// fresh program, made to find the score and lit cell the game began with.
std::optional<std::string> driverScript(const records::GameRecord& game);

// The script of the last game of `run`, the games one program played, oldest
// first, through that one (each with its course): it plays them all from the
// program's start, so that the last begins with the very counters, pace and
// lit cell it began with. None when a game of the run has no course.
std::optional<std::string> runScript(const std::vector<records::GameRecord>& run);

// A course's events after its beginning as driver commands; `last`: the
// script ends with it (its end is shown), else another game follows.
void playCourse(std::ostream& out, const std::vector<records::Event>& events, bool last);

// A draw as the driver reads it back to the same value: a plain decimal.
std::string drawText(double value);

} // namespace luokapo::replay
