// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// Where the player's records lie.
#pragma once

#include <string>

namespace luokapo::store {

// The player's records file: records.sqlite in the data folder Qt names for
// the game ($XDG_DATA_HOME/luokapo on Linux); empty when the player has no
// home to keep it in. Needs the application's name set.
std::string playerRecordsFile();

} // namespace luokapo::store
