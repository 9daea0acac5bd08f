// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// A kept game by its number, as `luokapo --replay N` and `--save N` take it
// (its line in `luokapo --records`, from 1), read from the records file
// reading only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "record/gamerecord.h"
#include "store/store.h"

namespace luokapo::records {

struct Numbered {
    // Game N with its course (none when there is no such game), the games
    // before it (only which program played each), and a line for standard
    // error when the file cannot be read or holds no game N.
    std::optional<GameRecord> game;
    std::vector<GameRecord::FileId> earlier;
    std::string problem;
};

// Game `line` of the records file at `path`, opened to read in `store`; the
// games are read a row at a time, however long the history, up to it.
Numbered numbered(Store& store, const std::string& path, long long line);

} // namespace luokapo::records
