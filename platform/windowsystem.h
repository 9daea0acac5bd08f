// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

class QWidget;

namespace luokapo::platform {

// Empty when a display is named for the game's window; else, in plain
// words, why there is none. (Whether a named one answers, Qt finds out.)
std::string whyNoDisplay(bool platformGiven);

// The display `window` is shown on, as the records keep it:
// "1920x1080@60.000", its size in the screen's own pixels and its refresh
// rate in Hz; empty where the window system tells neither.
std::string displayOf(const QWidget* window);

// "luokapo 0.3.0": the program as the records name it; empty before the
// program has said its version.
std::string programName();

} // namespace luokapo::platform
