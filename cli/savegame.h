// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// `luokapo --save N FILE`: a kept game written as a file to hand to anyone,
// with no display.
#pragma once

#include <QString>

#include <string>

namespace luokapo::cli {

// Writes game `line` (its line in `luokapo --records`, from 1) of the records
// file at `path` to `file`, whole or not at all. Returns the exit status: 0,
// or 1 with one line on standard error (no such game, no course kept, the
// records or the file cannot be read or written).
int saveGame(const std::string& path, long long line, const QString& file);

} // namespace luokapo::cli
