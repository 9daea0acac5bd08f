// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The player's first act in any of the game's windows: a press of a mouse
// button, a key, a touch or a pen, or a turn of the wheel. What the title
// window does not need (the records file, the library that reads it) is
// brought in then, so that a game just started holds no more than its
// windows until the player reaches for something.
#pragma once

#include <functional>

namespace luokapo::platform {

// Calls `act` once, on the event loop's thread, as the first such event is
// delivered (before the window it is for handles it).
void onFirstAct(std::function<void()> act);

} // namespace luokapo::platform
