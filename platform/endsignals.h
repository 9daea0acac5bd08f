// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The program asked to end from outside (the session logging out, `kill`,
// Ctrl+C in a terminal): the request reaches the event loop as a call of
// `ended`, so that the game ends as its exit button ends it, its records
// written and the file closed whole, instead of dying mid-write.
#pragma once

#include <functional>

namespace luokapo::platform {

// SIGTERM, SIGHUP and SIGINT call `ended` on the thread running the event
// loop, once; a second signal while it runs ends the program at once.
void onEndSignals(std::function<void()> ended);

} // namespace luokapo::platform
