// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "store/problem.h"

namespace luokapo::recordsview {

// What went wrong with the records file, in plain Chinese for the player;
// empty where the window tells it otherwise (a damaged file set aside is
// named in its own line for as long as it lies there).
std::string chinese(const store::Problem& p);

} // namespace luokapo::recordsview
