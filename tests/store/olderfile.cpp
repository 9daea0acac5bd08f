// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "olderfile.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "record/names.h"
#include "record/packedcourse.h"
#include "store/schema.h"
#include "store/sqlite.h"
#include "store/store.h"

namespace luokapo::store {

namespace {

using sqlite::Statement;

// Writes the games of a records file into a new database laid out as an older version kept them.
// The tables come from schema::migrate stopped at that version, and each game read from the source
// is then bound column by column to match. Everything up to the commit is one transaction, and
// `ok` carries the first failure through: no later step runs, and closing the database rolls the
// unfinished transaction back. The helper here turns a result code into that flag and prints
// SQLite's message; a row result would count as a failure.
bool said(sqlite3* db, int rc, const char* what)
{
    if (rc == SQLITE_OK || rc == SQLITE_DONE)
        return true;
    std::fprintf(stderr, "writing an older records file: %s: %s\n", what, sqlite3_errmsg(db));
    return false;
}

void bindOr(Statement& s, int i, const std::optional<int>& v)
{
    if (v)
        s.bind(i, static_cast<std::int64_t>(*v));
    else
        s.bindNull(i);
}

} // namespace

bool writeAsVersion(const std::string& source, const std::string& target, int version)
{
    if (version < 1 || version > 6)
        return false;
    // Version 6 is made in two moves: a version 4 file first, filled like any other, then the real
    // migration steps on it. So `as` decides the layout, and `version` only what follows the rows.
    const int as = version == 6 ? 4 : version;
    std::filesystem::remove(target);
    // A log left over from an earlier target would not belong to the new file. Removing a file
    // that is not there is no error.
    std::filesystem::remove(target + "-wal");
    sqlite3* db = nullptr;
    if (sqlite3_open(target.c_str(), &db) != SQLITE_OK)
        return said(db, SQLITE_CANTOPEN, target.c_str());
    // The journal mode is set before BEGIN because SQLite cannot switch to or from WAL inside a
    // transaction.
    bool ok = said(db, sqlite::exec(db, "PRAGMA journal_mode=WAL; BEGIN"), "begin")
        && said(db, schema::migrate(db, 0, {}, as), "the tables");
    std::string columns = "id, began, ended, end_kind, score, highest, ticks, level, rings, missed, owner_pid, owner_start";
    if (as >= 2)
        columns += ", onset, press";
    if (as >= 3)
        columns += ", carried";
    if (as >= 5)
        columns += ", hit_list";
    std::string marks;
    // One mark per column, counted by the commas: 12 columns for version 1, 14 for 2, 15 for 3 and
    // 4, 16 for 5. The binds below must follow the same order.
    for (std::size_t i = 0, n = 1 + static_cast<std::size_t>(std::count(columns.begin(), columns.end(), ',')); i < n; ++i)
        marks += i ? ",?" : "?";
    {
        // The statements and the source store live only in this block, so they are gone before the
        // commit, the vacuum and the close.
        Statement g(db, "INSERT INTO games (" + columns + ") VALUES (" + marks + ")");
        Statement h(db, as >= 3 ? "INSERT INTO hits VALUES (?,?,?,?)" : "INSERT INTO hits VALUES (?,?,?)");
        Statement e(db, "INSERT INTO events VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
        Statement c(db, "INSERT INTO courses VALUES (?,?)");
        Store from;
        from.openToRead(source);
        std::int64_t id = 0;
        ok = ok && from.eachGame(
                       [&](record::GameRecord& r) {
                           ++id;
                           g.bind(1, id);
                           g.bind(2, r.began);
                           g.bind(3, r.ended);
                           // A game with no end recorded is written as interrupted.
                           g.bind(4, nameOf(r.end.value_or(record::End::Interrupted)));
                           // Columns 1 to 4 are bound by number; from 5 on `col` moves along,
                           // since the later columns depend on the version.
                           int col = 5;
                           for (const int v : {r.score, r.highest, r.ticks, r.level, r.rings, r.missed})
                               g.bind(col++, static_cast<std::int64_t>(v));
                           g.bind(col++, r.id.ownerPid);
                           g.bind(col++, r.id.ownerStart);
                           if (as >= 2) {
                               g.bind(col++, record::nameOf(r.onset));
                               if (r.press)
                                   g.bind(col++, record::nameOf(*r.press));
                               else
                                   g.bindNull(col++);
                           }
                           if (as >= 3)
                               g.bind(col++, static_cast<std::int64_t>(r.carried));
                           if (as >= 5) {
                               const record::Bytes hits = record::packHits(r.hits, r.cells);
                               g.bindBlob(col++, hits.data(), hits.size());
                           }
                           ok = ok && said(db, g.step(), "a game");
                           // SQLite refuses new values on a statement that has been stepped and
                           // not reset.
                           g.reset();
                           // Before version 5 each hit is a row of its own, numbered from 0 within
                           // the game; version 5 packs them into hit_list above.
                           if (as < 5) {
                               for (std::size_t i = 0; i < r.hits.size(); ++i) {
                                   h.bind(1, id);
                                   h.bind(2, static_cast<std::int64_t>(i));
                                   bindOr(h, 3, r.hits[i]);
                                   // The list of cells may be shorter than the list of hits; a hit
                                   // without one gets a null.
                                   if (as >= 3)
                                       bindOr(h, 4, i < r.cells.size() ? r.cells[i] : std::nullopt);
                                   ok = ok && said(db, h.step(), "a hit");
                                   h.reset();
                               }
                           }
                           if (as == 4) {
                               for (std::size_t i = 0; i < r.events.size(); ++i) {
                                   const record::Event& v = r.events[i];
                                   using K = record::Event::Kind;
                                   const bool counters = v.kind == K::Begin || v.kind == K::Tick || v.kind == K::Press;
                                   // Bound values survive a reset. Without this a press following
                                   // a tick would keep the tick's interval and draws in columns 10
                                   // to 12.
                                   for (int k = 5; k <= 12; ++k)
                                       e.bindNull(k);
                                   e.bind(1, id);
                                   e.bind(2, static_cast<std::int64_t>(i));
                                   e.bind(3, static_cast<std::int64_t>(v.atMs));
                                   e.bind(4, nameOf(v.kind));
                                   if (const std::string_view word = wordOf(v); !word.empty())
                                       e.bindText(5, word);
                                   if (counters) {
                                       // Stored one higher than in memory: cell 0 becomes 1.
                                       e.bind(6, static_cast<std::int64_t>(v.cell + 1));
                                       e.bind(7, std::int64_t{v.ball ? 1 : 0});
                                       e.bind(8, static_cast<std::int64_t>(v.score));
                                       e.bind(9, static_cast<std::int64_t>(v.highest));
                                   }
                                   if (v.kind == K::Begin || v.kind == K::Tick)
                                       e.bind(10, static_cast<std::int64_t>(v.interval));
                                   if (v.kind == K::Tick) {
                                       e.bindReal(11, v.draw1);
                                       e.bindReal(12, v.draw2);
                                   }
                                   ok = ok && said(db, e.step(), "an event");
                                   e.reset();
                               }
                           }
                           // A game with no events and an undamaged course gets no row. A damaged
                           // one does get a row, with nothing packed in it, so that it still
                           // differs from a game without a course.
                           if (as == 5 && (!r.events.empty() || r.courseDamaged)) {
                               const record::Bytes packed = r.courseDamaged ? record::Bytes{} : pack(r.events, r.rules);
                               c.bind(1, id);
                               c.bindBlob(2, packed.data(), packed.size());
                               ok = ok && said(db, c.step(), "a course");
                               c.reset();
                           }
                           return ok;
                       },
                       as >= 4);
    }
    // Still inside the transaction, so the version 4 rows and the steps taken on them are
    // committed together.
    if (ok && version == 6)
        ok = said(db, schema::migrate(db, 4, {}, 6), "the steps to version 6");
    // Comes before the vacuum, which SQLite does not allow inside a transaction.
    ok = ok && said(db, sqlite::exec(db, "COMMIT"), "commit");
    // As that release did after the move: the file made anew at its size.
    if (ok && version == 6)
        ok = said(db, sqlite::exec(db, "VACUUM"), "vacuum");
    // Moves what is in the write-ahead log into the database file and cuts the log to zero bytes,
    // so the target is complete on its own.
    ok = ok && said(db, sqlite::exec(db, "PRAGMA wal_checkpoint(TRUNCATE)"), "checkpoint");
    sqlite3_close(db);
    return ok;
}

} // namespace luokapo::store
