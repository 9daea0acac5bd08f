// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// `luokapo --records`: every recorded game as one JSON object a line, oldest
// first.
#pragma once

#include <QByteArray>

#include <string>
#include <vector>

#include "records/stats.h"

namespace luokapo::records {

// {"began":…,"ended":…,"end":…,"score":…,"highest":…,"ticks":…,"level":…,
//  "hits":[ms or null, …],"rings":…,"missed":…,"onset":…,
//  "cells":[1–9 or null, …],"carried":…}
QByteArray jsonLine(const GameRecord& game);

// The player's records file: records.sqlite in the data folder Qt names for
// the game ($XDG_DATA_HOME/luokapo on Linux); empty when the player has no
// home to keep it in. Needs the application's name set.
std::string playerRecordsFile();

// Prints the records in the file at `path` to standard output, reading only.
// Returns the exit status: 0, or 1 when the file exists and cannot be read.
int printRecords(const std::string& path);

} // namespace luokapo::records
