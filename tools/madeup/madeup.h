// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// A whole game as a player might play it, made by the rules themselves:
// random draws, most balls hit at a human pace and a few guessed, a ring
// struck now and then, the clock stopped once for a while; its course and
// its record exactly as the game keeps them. For the pictures of a game's
// page, its tests and its benchmarks.
#pragma once

#include "record/gamerecord.h"

namespace luokapo::madeup {

record::GameRecord madeUpGame(unsigned seed, int carried = 0);

} // namespace luokapo::madeup
