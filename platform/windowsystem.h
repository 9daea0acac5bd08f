// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace luokapo::platform {

// Empty when a display is named for the game's window; else, in plain
// words, why there is none. (Whether a named one answers, Qt finds out.)
std::string whyNoDisplay(bool platformGiven);

} // namespace luokapo::platform
