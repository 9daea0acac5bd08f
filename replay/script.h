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
#include <string>

#include "records/stats.h"

namespace luokapo::replay {

// The script, or none for a game kept without its course.
std::optional<std::string> driverScript(const records::GameRecord& game);

// A draw as the driver reads it back to the same value: a plain decimal.
std::string drawText(double value);

} // namespace luokapo::replay
