// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// Whether the process that opened a game is still there: a process id and
// the moment that process started name it for good, even once the id is
// reused.
#pragma once

#include <cstdint>

namespace luokapo::store {

// When the process `pid` started, in clock ticks since boot; −1 when unknown.
std::int64_t startOf(std::int64_t pid);
// This process's id and start.
std::int64_t ownPid();
std::int64_t ownStart();
// The process `pid` that started at `start` is still running.
bool alive(std::int64_t pid, std::int64_t start);

} // namespace luokapo::store
