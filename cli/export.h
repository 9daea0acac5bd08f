// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// `luokapo --records`: every recorded game as one JSON object a line, oldest
// first.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "record/gamerecord.h"

namespace luokapo::cli {

// Appends the game's line, its keys in order:
// {"began":…,"carried":…,"cells":[1–9 or null, …],"end":…,"ended":…,
//  "highest":…,"hits":[ms or null, …],"level":…,"missed":…,"onset":…,
//  "rings":…,"score":…,"ticks":…}
// With `withCourse`, after "cells": "course": its events, each an object
// (null for a game kept before courses were), and "course_damaged":true
// where one was kept but does not decode.
void appendJsonLine(std::string& out, const record::GameRecord& game, bool withCourse = false);

// Prints the records in the file at `path` to standard output, reading
// only, a game at a time (with their courses when `withCourse`). Returns
// the exit status: 0, or 1 when the file exists and cannot be read (to its
// end), or the output cannot be written.
int printRecords(const std::string& path, bool withCourse = false);

// Hands `take` each game of the records file at `path` with its number (its
// line in --records, from 1), reading only, a game at a time (with their
// courses when `withCourse`), until it returns false. The exit status: 0
// (no file: no game), or 1 when the file cannot be read (to its end, told
// on standard error) or `take` stopped.
using TakeGame = std::function<bool(const record::GameRecord& game, long long number)>;
int readEachGame(const std::string& path, bool withCourse, const TakeGame& take);

// What the command line prints of a game: appended to `out`, the game's
// number (its line in --records, from 1) with it.
using AppendGame = std::function<void(std::string& out, const record::GameRecord& game, long long number)>;
// Prints `head`, then each game of the records file at `path` as `append`
// makes it, reading only, a game at a time (with their courses when
// `withCourse`), writing as it goes; the exit status as printRecords
// gives it (no file: `head` alone, status 0).
int printEachGame(const std::string& path, bool withCourse, std::string_view head, const AppendGame& append);

} // namespace luokapo::cli
