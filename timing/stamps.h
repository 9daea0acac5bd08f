// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// How a moment was taken: the window system's own clock where it told, or
// only when the game heard of it. One type for each kind of moment, from
// the window system to the records file and back. Standard C++ only.
#pragma once

#include <chrono>

namespace luokapo::timing {

// When a ball came on the screen, most exact first.
enum class Onset {
    Presented,  // the compositor's presentation time
    Server,     // the X server's drawing time, no compositing manager (that
                // is when the screen had it)
    Composited, // the X server's drawing time under a compositing manager
                // (up to a frame later)
    Delivered,  // when the frame was handed over: the fallback
};

// When the mouse button went down.
enum class PressTime {
    WindowSystem, // the window system's stamp on the event
    Delivered,    // only when the game heard of it
};

// When the mouse button went down for a strike, and how that was taken.
struct Stamp {
    std::chrono::steady_clock::time_point at;
    PressTime how = PressTime::Delivered;
};

} // namespace luokapo::timing
