// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// What a damaged records file still holds whole, taken into the fresh file
// made in its place: its games are read a stretch of numbers at a time, and a
// stretch that reaches a damaged page is halved until the games on sound
// pages are found. A game is taken only as its own checks find it (its row's
// check value, its figures adding up, its course's CRC); the damaged file is
// read as it lies and never changed.

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "store/schema.h"
#include "store/sqlite.h"
#include "store/store.h"

namespace luokapo::records {

using sqlite::exec;

namespace {

// Games read and written at a time; a stretch this long takes about a
// millisecond to read.
constexpr std::int64_t kStretch = 256;
// Written to the fresh file in transactions of this many games.
constexpr std::int64_t kPerCommit = 2048;

} // namespace

bool Store::openDamaged(const std::string& path)
{
    closeDb();
    status_ = {};
    path_ = path;
    // As it lies: nothing is made or changed beside it, its log left unread.
    if (sqlite3_open_v2(readOnlyUri(path, true).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
        != SQLITE_OK) {
        closeDb();
        return false;
    }
    sqlite::guard(db_);
    watch();
    // Only a file the game made, of a version it knows, its tables as that
    // version's, is read for games.
    sqlite::Statement v(db_, "PRAGMA user_version");
    const std::int64_t version = v.first() == SQLITE_ROW ? v.integer(0) : 0;
    if (version < 1 || version > kSchemaVersion || !schema::layoutOf(db_, static_cast<int>(version))) {
        closeDb();
        return false;
    }
    status_.state = StoreStatus::State::Ok;
    provenRowsOnly_ = true;
    return true;
}

Store::Salvaged Store::salvageFrom(const std::string& aside)
{
    Salvaged out;
    Store damaged;
    damaged.stopReadingWhen(stop_);
    if (!damaged.openDamaged(aside))
        return out;
    // The games were numbered one after another as they began: the highest
    // number says how many there were. Where that cannot be read, the
    // stretches go on until a long run of numbers holds nothing.
    sqlite::Statement top(damaged.db_, "SELECT max(id) FROM games");
    const bool known = top.first() == SQLITE_ROW;
    const std::int64_t last = known ? top.integer(0) : INT64_MAX;

    if (exec(db_, "BEGIN IMMEDIATE") != SQLITE_OK)
        return out;
    std::int64_t unwritten = 0; // taken since the last commit
    bool failed = false;
    const auto keep = [&](GameRecord& g) {
        if (failed || !restore(g)) {
            failed = true;
            return;
        }
        ++out.saved;
        if (++unwritten >= kPerCommit && exec(db_, "COMMIT") == SQLITE_OK) {
            unwritten = 0;
            failed = exec(db_, "BEGIN IMMEDIATE") != SQLITE_OK;
        }
    };
    // The games of a stretch, whole; false when it reaches a damaged page.
    const auto read = [&damaged](std::int64_t first, std::int64_t end, bool withCourse, std::vector<GameRecord>& games) {
        games.clear();
        return damaged.eachGameIn(
            [&games](GameRecord& g) {
                games.push_back(std::move(g));
                return true;
            },
            withCourse, first, end);
    };
    std::int64_t found = 0; // the games the stretches held, sound or not
    std::vector<GameRecord> games;
    std::function<void(std::int64_t, std::int64_t)> take = [&](std::int64_t first, std::int64_t end) {
        if (read(first, end, true, games)) {
            found += static_cast<std::int64_t>(games.size());
            std::sort(games.begin(), games.end(), [](const GameRecord& a, const GameRecord& b) { return a.id.value < b.id.value; });
            for (GameRecord& g : games)
                keep(g);
            return;
        }
        if (first < end) {
            const std::int64_t middle = first + (end - first) / 2;
            take(first, middle);
            take(middle + 1, end);
            return;
        }
        // One game whose row reads but whose course does not: its figures
        // are kept, its course told as damaged.
        if (read(first, end, false, games) && games.size() == 1) {
            ++found;
            games[0].courseDamaged = true;
            keep(games[0]);
        }
    };
    int empty = 0; // stretches in a row that held nothing
    for (std::int64_t first = 1; first <= last && !failed && (known || empty < 64); first += kStretch) {
        const std::int64_t before = found;
        take(first, std::min(last, first + kStretch - 1));
        empty = found == before ? empty + 1 : 0;
    }
    if (failed || exec(db_, "COMMIT") != SQLITE_OK) {
        exec(db_, "ROLLBACK");
        out.saved -= unwritten; // the last of them never reached the file
    }
    // Every number up to the highest was a game: those not taken could not be.
    out.lost = known ? std::max<std::int64_t>(0, last - out.saved) : std::max<std::int64_t>(0, found - out.saved);
    return out;
}

} // namespace luokapo::records
