// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "schema.h"

#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "records/sqlite.h"

namespace luokapo::records::schema {

namespace {

// One version's step: its SQL, and the columns it adds to each table.
struct Step {
    const char* sql;
    std::initializer_list<const char*> games;
    std::initializer_list<const char*> hits;
    std::initializer_list<const char*> events = {};
};

// Step i makes version i + 1. A later version adds its step here.
const Step kSteps[] = {
    {R"sql(
CREATE TABLE games (
    id          INTEGER PRIMARY KEY,
    began       INTEGER NOT NULL,
    ended       INTEGER NOT NULL,
    end_kind    TEXT,
    score       INTEGER NOT NULL,
    highest     INTEGER NOT NULL,
    ticks       INTEGER NOT NULL,
    level       INTEGER NOT NULL,
    rings       INTEGER NOT NULL,
    missed      INTEGER NOT NULL,
    owner_pid   INTEGER NOT NULL,
    owner_start INTEGER NOT NULL
);
CREATE TABLE hits (
    game_id     INTEGER NOT NULL REFERENCES games(id) ON DELETE CASCADE,
    seq         INTEGER NOT NULL,
    reaction_ms INTEGER,
    PRIMARY KEY (game_id, seq)
) WITHOUT ROWID;
CREATE INDEX games_open ON games(end_kind) WHERE end_kind IS NULL;
)sql",
     {"id", "began", "ended", "end_kind", "score", "highest", "ticks", "level", "rings", "missed", "owner_pid",
      "owner_start"},
     {"game_id", "seq", "reaction_ms"}},
    // How each game's onsets and presses were timed; the games before were
    // timed by the game's own clock at both ends.
    {R"sql(
ALTER TABLE games ADD COLUMN onset TEXT NOT NULL DEFAULT 'delivered';
ALTER TABLE games ADD COLUMN press TEXT;
)sql",
     {"onset", "press"},
     {}},
    // The cell of each hit (unknown for the hits before), and the score a
    // game began with (none carried before: a start's score counted whole).
    {R"sql(
ALTER TABLE games ADD COLUMN carried INTEGER NOT NULL DEFAULT 0;
ALTER TABLE hits ADD COLUMN cell INTEGER;
)sql",
     {"carried"},
     {"cell"}},
    // Each game's course, event by event (none for the games before). A
    // kind uses the columns it needs; the others stay empty.
    {R"sql(
CREATE TABLE events (
    game_id     INTEGER NOT NULL REFERENCES games(id) ON DELETE CASCADE,
    seq         INTEGER NOT NULL,
    at_ms       INTEGER NOT NULL,
    kind        TEXT NOT NULL,
    what        TEXT,
    cell        INTEGER,
    ball        INTEGER,
    score       INTEGER,
    highest     INTEGER,
    interval    INTEGER,
    draw1       REAL,
    draw2       REAL,
    PRIMARY KEY (game_id, seq)
) WITHOUT ROWID;
)sql",
     {},
     {},
     {"game_id", "seq", "at_ms", "kind", "what", "cell", "ball", "score", "highest", "interval", "draw1", "draw2"}},
};
static_assert(std::size(kSteps) == kVersion);

// The columns of `table` in `version`, in order: what its steps added.
enum class Table { Games, Hits, Events };

std::vector<std::string> columnsOf(Table table, int version)
{
    std::vector<std::string> columns;
    for (int i = 0; i < version; ++i)
        for (const char* c : table == Table::Games ? kSteps[i].games
                             : table == Table::Hits ? kSteps[i].hits
                                                    : kSteps[i].events)
            columns.emplace_back(c);
    return columns;
}

bool columnsAre(sqlite3* db, const char* table, const std::vector<std::string>& names)
{
    sqlite::Statement s(db, std::string("PRAGMA table_info(") + table + ")");
    if (!s.ok())
        return false;
    std::size_t i = 0;
    while (s.step() == SQLITE_ROW) {
        if (i >= names.size() || s.text(1) != names[i])
            return false;
        ++i;
    }
    return i == names.size();
}

} // namespace

int migrate(sqlite3* db, int from)
{
    int rc = SQLITE_OK;
    for (int step = from; rc == SQLITE_OK && step < kVersion; ++step)
        rc = sqlite::exec(db, kSteps[step].sql);
    if (rc == SQLITE_OK)
        rc = sqlite::exec(db, "PRAGMA user_version=" + std::to_string(kVersion));
    return rc;
}

bool layoutOf(sqlite3* db, int version)
{
    return columnsAre(db, "games", columnsOf(Table::Games, version))
        && columnsAre(db, "hits", columnsOf(Table::Hits, version))
        && columnsAre(db, "events", columnsOf(Table::Events, version));
}

} // namespace luokapo::records::schema
