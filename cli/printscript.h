// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// `luokapo --replay N`: a kept game, read from the records file, printed as
// the driver script that plays it again.
#pragma once

#include <string>

namespace luokapo::cli {

// Prints game `line` (its line in `luokapo --records`, from 1) of the records
// file at `path` as a script for the scripted driver, reading only. Returns
// the exit status: 0, or 1 with one line on standard error when there is no
// such game, the game was kept without its course, or the file cannot be
// read.
int printScript(const std::string& path, long long line);

} // namespace luokapo::cli
