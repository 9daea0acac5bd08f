// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "schema.h"

#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "record/names.h"
#include "record/packedcourse.h"
#include "store/sqlite.h"

namespace luokapo::store::schema {

namespace {

// One version's step: its SQL, and the columns it adds to each table.
struct Step {
    const char* sql;
    std::initializer_list<const char*> games;
    std::initializer_list<const char*> hits;
    std::initializer_list<const char*> events = {};
    // Work beyond the SQL, run after it: SQLite's result.
    int (*then)(sqlite3*, const Progress&) = nullptr;
    // Tables that go, their columns with them.
    bool dropsRows = false; // hits and events
    std::initializer_list<const char*> courses = {};
};

int packRows(sqlite3* db, const Progress& progress);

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
    // A game in a few hundred bytes (record/packedcourse.h): its hits in
    // one value of its row, its course in one value of a table of its own
    // (what the rules cannot work out again, a few check values, a
    // checksum). The hits and events kept row by row before are packed into
    // them, and their tables go.
    {R"sql(
ALTER TABLE games ADD COLUMN hit_list BLOB NOT NULL DEFAULT x'';
CREATE INDEX games_began ON games(began, id);
CREATE TABLE courses (
    game_id     INTEGER PRIMARY KEY REFERENCES games(id) ON DELETE CASCADE,
    course      BLOB NOT NULL
);
)sql",
     {"hit_list"},
     {},
     {},
     packRows,
     true,
     {"game_id", "course"}},
    // A check value over each game's figures (all of its row but who
    // played it), so that a value changed on the disk is found as the row
    // is read. Games kept before have none and are read as they lie.
    {R"sql(
ALTER TABLE games ADD COLUMN sum INTEGER;
)sql",
     {"sum"},
     {}},
    // Every game carries its check value: each game kept before there was
    // one is given the one it would have been written with, worked out from
    // its row as it is read, only where that row reads whole and adds up
    // (the store does so as it moves the file: GameRows::prove). A game
    // without one from here on is one whose row did not.
    {"", {}, {}},
    // Each game's trials by what they showed (record/trials.h), so that
    // its figures are read from its row without its course; the program
    // that played it and the display it was shown on. In its check value
    // where it keeps them. The games kept before are given their trials,
    // worked out from their courses, as the file moves here
    // (GameRows::prove); a game without a course keeps none, and none
    // kept before knows its program or display.
    {R"sql(
ALTER TABLE games ADD COLUMN trial_balls INTEGER;
ALTER TABLE games ADD COLUMN trial_rings INTEGER;
ALTER TABLE games ADD COLUMN program TEXT;
ALTER TABLE games ADD COLUMN display TEXT;
)sql",
     {"trial_balls", "trial_rings", "program", "display"},
     {}},
};
static_assert(std::size(kSteps) == kVersion);

// The columns of `table` in `version`, in order: what its steps added.
enum class Table { Games, Hits, Events, Courses };

std::vector<std::string> columnsOf(Table table, int version)
{
    std::vector<std::string> columns;
    for (int i = 0; i < version; ++i) {
        const Step& step = kSteps[i];
        if ((table == Table::Events || table == Table::Hits) && step.dropsRows)
            columns.clear();
        for (const char* c : table == Table::Games  ? step.games
                             : table == Table::Hits ? step.hits
                             : table == Table::Events ? step.events
                                                      : step.courses)
            columns.emplace_back(c);
    }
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

// Every column of `table` as SQLite describes it: name, declared type,
// not-null, default and key, one string each.
std::vector<std::string> columnsOfTable(sqlite3* db, const char* table)
{
    std::vector<std::string> columns;
    sqlite::Statement s(db, std::string("PRAGMA table_info(") + table + ")");
    while (s.ok() && s.step() == SQLITE_ROW)
        columns.push_back(s.text(1) + '\x1f' + s.text(2) + '\x1f' + std::to_string(s.integer(3)) + '\x1f'
                          + (s.isNull(4) ? std::string("\x1e") : s.text(4)) + '\x1f' + std::to_string(s.integer(5)));
    return columns;
}

} // namespace

std::optional<record::Event> eventOfRow(const sqlite::Statement& e, int col)
{
    const auto kind = record::named<record::Event::Kind>(e.text(col + 1));
    if (!kind)
        return std::nullopt;
    const auto narrow = [](std::int64_t x) { return x < INT32_MIN || x > INT32_MAX ? INT32_MIN : static_cast<int>(x); };
    record::Event v = record::Event::of(*kind);
    if (!takeWord(v, e.text(col + 2)))
        return std::nullopt; // a word no version wrote
    v.atMs = narrow(e.integer(col));
    const int cell = narrow(e.integer(col + 3)); // 1–9 in the table, as the hits'
    v.cell = cell == INT32_MIN ? cell : cell - 1;
    v.ball = e.integer(col + 4) != 0;
    v.score = narrow(e.integer(col + 5));
    v.highest = narrow(e.integer(col + 6));
    v.interval = narrow(e.integer(col + 7));
    v.draw1 = e.real(col + 8);
    v.draw2 = e.real(col + 9);
    if (v.kind == record::Event::Kind::Tick && (!record::drawable(v.draw1) || !record::drawable(v.draw2)))
        return std::nullopt; // no random source gives it
    return v;
}

namespace {

// Packs each game's hits into its row, in the order the table keeps them.
int packHitRows(sqlite3* db)
{
    sqlite::Statement h(db, "SELECT game_id, reaction_ms, cell FROM hits ORDER BY game_id, seq");
    sqlite::Statement put(db, "UPDATE games SET hit_list = ? WHERE id = ?");
    if (!h.ok())
        return h.prepareError();
    if (!put.ok())
        return put.prepareError();
    std::int64_t game = -1;
    std::vector<std::optional<int>> times, cells;
    const auto flush = [&]() {
        if (game < 0)
            return SQLITE_OK;
        const record::Bytes packed = record::packHits(times, cells);
        put.bindBlob(1, packed.data(), packed.size());
        put.bind(2, game);
        const int rc = put.step();
        put.reset();
        times.clear();
        cells.clear();
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    };
    const auto narrow = [](std::int64_t x) { return x < 0 || x > INT32_MAX ? -1 : static_cast<int>(x); };
    int rc;
    while ((rc = h.step()) == SQLITE_ROW) {
        if (h.integer(0) != game) {
            if (const int w = flush(); w != SQLITE_OK)
                return w;
            game = h.integer(0);
        }
        times.push_back(h.isNull(1) ? std::nullopt : std::optional<int>(narrow(h.integer(1))));
        cells.push_back(h.isNull(2) ? std::nullopt : std::optional<int>(narrow(h.integer(2))));
    }
    if (rc != SQLITE_DONE)
        return rc;
    return flush();
}

// Packs each game's events into its course, game by game in the order the
// table keeps them.
int packCourses(sqlite3* db, const Progress& progress)
{
    std::int64_t of = 0;
    {
        sqlite::Statement n(db, "SELECT count(*) FROM games");
        if (n.first() == SQLITE_ROW)
            of = n.integer(0);
    }
    {
        sqlite::Statement e(db, std::string("SELECT game_id, ") + kEventColumns + " FROM events ORDER BY game_id, seq");
        sqlite::Statement put(db, "INSERT INTO courses (game_id, course) VALUES (?, ?)");
        if (!e.ok())
            return e.prepareError();
        if (!put.ok())
            return put.prepareError();
        std::int64_t game = -1, done = 0;
        std::vector<record::Event> events;
        bool readable = true;
        const auto flush = [&]() {
            if (game < 0)
                return SQLITE_OK;
            // A course kept with a kind or a word no version wrote is kept
            // as one that does not decode: its page says so. Rows of events were kept
            // while the game had its first rules.
            const record::Bytes packed = readable ? pack(events, 1) : record::Bytes{};
            put.bind(1, game);
            put.bindBlob(2, packed.data(), packed.size());
            int rc = put.step();
            put.reset();
            events.clear();
            readable = true;
            if (progress && ++done % 1000 == 0)
                progress(done, of);
            return rc == SQLITE_DONE ? SQLITE_OK : rc;
        };
        int rc;
        while ((rc = e.step()) == SQLITE_ROW) {
            if (e.integer(0) != game) {
                if (const int w = flush(); w != SQLITE_OK)
                    return w;
                game = e.integer(0);
            }
            auto v = eventOfRow(e, 1);
            if (!v) {
                readable = false;
                continue;
            }
            events.push_back(std::move(*v));
        }
        if (rc != SQLITE_DONE)
            return rc;
        if (const int w = flush(); w != SQLITE_OK)
            return w;
        if (progress)
            progress(of, of);
    } // the statements are done with before the table goes
    return SQLITE_OK;
}

// Version 5's rows: the hits and the courses packed, the tables they came
// from gone.
int packRows(sqlite3* db, const Progress& progress)
{
    int rc = packHitRows(db);
    if (rc == SQLITE_OK)
        rc = packCourses(db, progress);
    if (rc == SQLITE_OK)
        rc = sqlite::exec(db, "DROP TABLE hits; DROP TABLE events");
    return rc;
}

} // namespace

int migrate(sqlite3* db, int from, const Progress& progress, int to)
{
    int rc = SQLITE_OK;
    for (int step = from; rc == SQLITE_OK && step < to; ++step) {
        rc = sqlite::exec(db, kSteps[step].sql);
        if (rc == SQLITE_OK && kSteps[step].then)
            rc = kSteps[step].then(db, progress);
    }
    if (rc == SQLITE_OK)
        rc = sqlite::exec(db, "PRAGMA user_version=" + std::to_string(to));
    return rc;
}

bool onlyPlainTables(sqlite3* db)
{
    sqlite::Statement s(db, "SELECT count(*) FROM sqlite_master WHERE type NOT IN ('table', 'index') "
                            "OR (type = 'table' AND sql LIKE 'CREATE VIRTUAL%')");
    return s.first() == SQLITE_ROW && s.integer(0) == 0;
}

bool layoutOf(sqlite3* db, int version)
{
    if (!onlyPlainTables(db) || !columnsAre(db, "games", columnsOf(Table::Games, version))
        || !columnsAre(db, "hits", columnsOf(Table::Hits, version))
        || !columnsAre(db, "events", columnsOf(Table::Events, version))
        || !columnsAre(db, "courses", columnsOf(Table::Courses, version)))
        return false;
    // Each column as that version's steps make it: its type, whether it
    // must hold a value, its default and its place in the key, held against
    // a file made by those steps, in memory, now.
    sqlite3* made = nullptr;
    bool same = sqlite3_open_v2(":memory:", &made, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) == SQLITE_OK
        && migrate(made, 0, {}, version) == SQLITE_OK;
    for (const char* table : {"games", "hits", "events", "courses"})
        same = same && columnsOfTable(db, table) == columnsOfTable(made, table);
    sqlite3_close(made);
    return same;
}

} // namespace luokapo::store::schema
