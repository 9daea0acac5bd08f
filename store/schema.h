// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The records file's tables, version by version: each version is one step
// from the one before, and the columns each version's tables have follow
// from the steps. New files and old ones take the same path up.
#pragma once

#include <cstdint>
#include <functional>

#include <optional>

#include "record/events.h"

struct sqlite3;

namespace luokapo::store::sqlite {
class Statement;
}

namespace luokapo::store::schema {

inline constexpr int kVersion = 8;

// How far a long step has come: games done, of how many.
using Progress = std::function<void(std::int64_t done, std::int64_t of)>;

// Takes the file from version `from` (0: no tables yet) to `to` (kVersion
// but for benchmarks and tests that make an earlier version's file), its
// user_version included, inside the caller's transaction. SQLite's result.
int migrate(sqlite3* db, int from, const Progress& progress = {}, int to = kVersion);

// The games, hits, events and courses tables are exactly those of `version`
// (1 to kVersion): each column's name, declared type, not-null, default and
// place in the key as that version's steps make them; and plain tables
// (onlyPlainTables).
bool layoutOf(sqlite3* db, int version);

// The file holds tables and their indexes only: no view, trigger or virtual
// table, none of which the game ever made (a view under a table's name
// passes a look at its columns, and a recursive one never ends a read).
bool onlyPlainTables(sqlite3* db);

// The events table of versions 4 (gone since): the columns to select, and
// the event a row of them makes from column `col` on (none for a kind no
// version wrote).
inline constexpr const char* kEventColumns =
    "at_ms, kind, coalesce(what, ''), coalesce(cell, 1), coalesce(ball, 0), coalesce(score, 0), "
    "coalesce(highest, 0), coalesce(interval, 0), coalesce(draw1, 0), coalesce(draw2, 0)";
std::optional<record::Event> eventOfRow(const sqlite::Statement& row, int col);

} // namespace luokapo::store::schema
