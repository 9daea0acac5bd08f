// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace luokapo::platform {

// Sends the window system everything the program has queued for it and, on
// X11, waits until the server has taken it in: painted pixels are then on
// the screen. Elsewhere it returns at once.
void syncWithWindowSystem();

// Empty when a window can be opened here; else, in plain words, why not.
// Looks only at what the window system Qt would use: without any display
// named, or with an X display that does not answer, there is none.
std::string whyNoDisplay(bool platformGiven);

} // namespace luokapo::platform
