// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// `luokapo --records --trials`: every trial of every kept game as one row of
// a tab-separated table in the long format that analysis tools read as it
// is (BIDS events.tsv: onset, duration, trial_type, response_time first),
// with the game's own columns after; `--trials-sidecar`, its data
// dictionary (docs/trials.json, each column's description, units and
// levels).
#pragma once

#include <string>
#include <string_view>

#include "record/gamerecord.h"
#include "stats/course.h"

namespace luokapo::cli {

// The header row, its columns tab-separated, with its line feed.
std::string_view trialsHeader();
// Appends the rows of game `number` (its line in --records), one a trial
// (record/trials.h); none for a game kept before courses were.
void appendTrials(std::string& out, const record::GameRecord& game, long long number);
// The same, with the game's course as stats::course reads it.
void appendTrials(std::string& out, const record::GameRecord& game, const stats::Course& course, long long number);

// Prints the header and every game's rows, reading the records file at
// `path` a game at a time; the exit status as printRecords gives it.
int printTrials(const std::string& path);

// The data dictionary, as JSON.
std::string_view trialsSidecar();

} // namespace luokapo::cli
