// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace luokapo::platform {

// Sends the window system everything the program has queued for it and, on
// X11, waits until the server has taken it in: painted pixels are then on
// the screen. On Wayland it only sends.
void syncWithWindowSystem();

// Empty when a display is named for the game's window; else, in plain
// words, why there is none. (Whether a named one answers, Qt finds out.)
std::string whyNoDisplay(bool platformGiven);

} // namespace luokapo::platform
