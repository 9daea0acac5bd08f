// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The records file's tables, version by version: each version is one step
// from the one before, and the columns each version's tables have follow
// from the steps. New files and old ones take the same path up.
#pragma once

struct sqlite3;

namespace luokapo::records::schema {

inline constexpr int kVersion = 4;

// Takes the file from version `from` (0: no tables yet) to kVersion, its
// user_version included, inside the caller's transaction. SQLite's result.
int migrate(sqlite3* db, int from);

// The games, hits and events tables are exactly those of `version` (1 to kVersion).
bool layoutOf(sqlite3* db, int version);

} // namespace luokapo::records::schema
