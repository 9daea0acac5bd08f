// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// What a damaged records file still holds whole, taken into the fresh file
// made in its place: its games are read a stretch of numbers at a time, and a
// stretch that reaches a damaged page is halved until the games on sound
// pages are found. Games still missing then (below a damaged page high in
// the table's tree, in the file's log, or in a file whose header or layout is
// gone) are looked for page by page: the rows on the file's and the log's
// pages, written into a scratch file of the same layout and read from there
// as from any file. A game is taken only as its own checks find it (its
// row's check value, its figures adding up, its course's CRC); the damaged
// file is read as it lies and never changed.

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "record/packedcourse.h"
#include "store/pagescan.h"
#include "store/schema.h"
#include "store/sqlite.h"
#include "store/salvage.h"
#include "store/store.h"

namespace luokapo::store {

using sqlite::exec;

namespace {

// Games read and written at a time; a stretch this long takes about a
// millisecond to read.
constexpr std::int64_t kStretch = 256;
// Written to the fresh file in transactions of this many games.
constexpr std::int64_t kPerCommit = 2048;
// A game's row and course as the pages keep them: the games table's
// columns (its number first, as SQLite keeps it), and a course's two. A
// row last written before the trials were counted lacks their columns and
// those after (the file's move here gives them to every row it reads
// whole).
constexpr std::size_t kGameColumns = 21, kGameColumnsBefore = 17, kCourseColumns = 2;
// States of one game kept from the pages at most (a game's row is written
// again as it is played: earlier states linger on pages given back).
constexpr std::int64_t kStatesOfAGame = 8;

void bindValue(sqlite::Statement& s, int i, const pagescan::Value& v)
{
    if (const auto* n = std::get_if<std::int64_t>(&v))
        s.bind(i, *n);
    else if (const auto* d = std::get_if<double>(&v))
        s.bindReal(i, *d);
    else if (const auto* t = std::get_if<std::string>(&v))
        s.bindText(i, *t);
    else if (const auto* b = std::get_if<std::vector<std::uint8_t>>(&v))
        s.bindBlob(i, b->data(), b->size());
    else
        s.bindNull(i);
}

// Whether `course` can be the course of the game its row says: as many
// ticks, hits and rings struck, and the same end where it has one. A
// course's checksum proves its bytes, not whose it is: a flipped bit in
// its game's number on a page hands it to another game.
bool fits(const std::vector<record::Event>& course, const record::GameRecord& g)
{
    int ticks = 0, hits = 0, rings = 0;
    std::optional<record::End> end;
    for (const record::Event& e : course) {
        if (e.kind == record::Event::Kind::Tick)
            ++ticks;
        else if (e.kind == record::Event::Kind::Press)
            ++(e.ball ? hits : rings);
        else if (e.kind == record::Event::Kind::End)
            end = e.end;
    }
    return ticks == g.ticks && hits == static_cast<int>(g.hits.size()) && rings == g.rings
        && (!end || !g.end || *end == *g.end || *g.end == record::End::Interrupted);
}

// What tells two games apart: their figures and hits.
std::size_t fingerprint(const record::GameRecord& g)
{
    std::size_t h = 0;
    const auto mix = [&h](std::int64_t v) { h = h * 1'000'003u ^ std::hash<std::int64_t>{}(v); };
    for (const std::int64_t v : {g.began, g.ended, std::int64_t{g.score}, std::int64_t{g.highest},
                                 std::int64_t{g.ticks}, std::int64_t{g.rings}, std::int64_t{g.missed},
                                 std::int64_t{g.carried}, static_cast<std::int64_t>(g.hits.size())})
        mix(v);
    for (const auto& ms : g.hits)
        mix(ms.value_or(-1));
    return h;
}

} // namespace

Salvage::Salvage(sqlite3* fresh, const std::atomic<bool>* stop)
    : fresh_(fresh)
    , stop_(stop)
{
}

void Salvage::keep(const record::GameRecord& g, std::int64_t number)
{
    // A flipped bit in a row's number (which its check value does not
    // cover) puts it out of the tree's order: a read of the table can then
    // meet one game twice, kept once; or another game under a number
    // already taken, which is a game of its own, kept as well.
    const std::size_t what = fingerprint(g);
    const auto [at, first] = takenOnce_.emplace(number, what);
    if (!first && at->second == what)
        return;
    if (failed_ || !GameRows(fresh_).restore(g)) {
        failed_ = true;
        return;
    }
    taken_.push_back(number);
    ++out_.saved;
    if (++unwritten_ >= kPerCommit && exec(fresh_, "COMMIT") == SQLITE_OK) {
        unwritten_ = 0;
        failed_ = exec(fresh_, "BEGIN IMMEDIATE") != SQLITE_OK;
    }
}

Salvage::Taken Salvage::from(const std::string& aside)
{
    Store damaged;
    damaged.stopReadingWhen(stop_);
    const bool opens = damaged.openAsItLies(aside);
    // The games were numbered one after another as they began: the highest
    // number says how many there were.
    const std::optional<std::int64_t> highest = opens ? damaged.rows().highestNumber() : std::nullopt;
    const bool known = highest.has_value();
    const std::int64_t last = highest.value_or(INT64_MAX);
    if (exec(fresh_, "BEGIN IMMEDIATE") != SQLITE_OK)
        return out_;
    // Where even the highest number cannot be read, the table's tree is
    // damaged at its top: the pages are read instead.
    if (known)
        takeFromTables(damaged.rows(), last);
    // The pages, for the games the tables did not give: always, as a
    // damaged tree can give a highest number short of the truth.
    highest_ = known ? last : 0;
    if (!failed_ && !stopped())
        takeFromPages(aside);
    if (failed_ || exec(fresh_, "COMMIT") != SQLITE_OK) {
        exec(fresh_, "ROLLBACK");
        out_.saved -= unwritten_; // the last of them never reached the file
    }
    // Every number up to the highest was a game: those not taken could not be.
    const std::int64_t of = known ? highest_ : found_;
    out_.lost = std::max<std::int64_t>(0, of - out_.saved);
    return out_;
}

void Salvage::takeFromTables(const GameRows& damaged, std::int64_t last)
{
    // The games of a stretch, whole; false when it reaches a damaged page.
    std::vector<record::GameRecord> games;
    const auto read = [&](std::int64_t first, std::int64_t end, bool withCourse) {
        games.clear();
        return damaged.eachGameIn(
            [&games](record::GameRecord& g) {
                games.push_back(std::move(g));
                return true;
            },
            withCourse, first, end, RowProof::CheckValue);
    };
    std::function<void(std::int64_t, std::int64_t)> take = [&](std::int64_t first, std::int64_t end) {
        if (read(first, end, true)) {
            found_ += static_cast<std::int64_t>(games.size());
            std::sort(games.begin(), games.end(), [](const record::GameRecord& a, const record::GameRecord& b) { return a.id.value < b.id.value; });
            for (record::GameRecord& g : games) {
                if (!g.events.empty() && !fits(g.events, g)) {
                    g.events.clear(); // another game's: this one's is lost
                    g.courseDamaged = true;
                }
                keep(g, g.id.value);
            }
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
        if (read(first, end, false) && games.size() == 1) {
            ++found_;
            games[0].courseDamaged = true;
            keep(games[0], games[0].id.value);
        }
    };
    for (std::int64_t first = 1; first <= last && !failed_ && !stopped(); first += kStretch)
        take(first, std::min(last, first + kStretch - 1));
}

void Salvage::takeFromPages(const std::string& aside)
{
    std::vector<std::int64_t>& taken = taken_;
    std::sort(taken.begin(), taken.end());
    const auto missing = [&taken](std::int64_t n) { return !std::binary_search(taken.begin(), taken.end(), n); };
    // A file of the same layout, of SQLite's own for the while.
    sqlite3* opened = nullptr;
    const int rc = sqlite3_open_v2("", &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> scratch(opened, sqlite3_close_v2);
    if (rc != SQLITE_OK || schema::migrate(scratch.get(), 0) != SQLITE_OK
        || exec(scratch.get(), "CREATE TABLE origin (id INTEGER PRIMARY KEY, number INTEGER NOT NULL);"
                             "CREATE TABLE found (number INTEGER NOT NULL, course BLOB NOT NULL);"
                             "CREATE TABLE proven (id INTEGER PRIMARY KEY, number INTEGER NOT NULL, "
                             "ticks INTEGER NOT NULL, ended INTEGER NOT NULL);"
                             "CREATE INDEX found_number ON found(number);"
                             "BEGIN")
               != SQLITE_OK)
        return;
    const std::int64_t next = copyRowsOffPages(scratch.get(), aside, missing);
    const GameRows rows(scratch.get());
    // Which states prove themselves, by the reader any file is read by.
    sqlite::Statement prove(scratch.get(), "INSERT INTO proven (id, number, ticks, ended) "
                                         "SELECT id, number, ?, ? FROM origin WHERE id = ?");
    rows.eachGameIn(
        [&](record::GameRecord& g) {
            prove.bind(1, g.ticks);
            prove.bind(2, g.ended);
            prove.bind(3, g.id.value);
            prove.step();
            prove.reset();
            return !stopped();
        },
        false, 1, next, RowProof::CheckValue);
    // Of each game, the state it went furthest in, the others put
    // away; its course, of those that decode, the one with as many
    // ticks as its row. Then the games in one pass, in order.
    exec(scratch.get(), "DELETE FROM games WHERE id NOT IN (SELECT id FROM (SELECT id, row_number() OVER "
                      "(PARTITION BY number ORDER BY ticks DESC, ended DESC, id DESC) AS n FROM proven) "
                      "WHERE n = 1)");
    sqlite::Statement numberOf(scratch.get(), "SELECT number FROM origin WHERE id = ?");
    sqlite::Statement courses(scratch.get(), "SELECT course FROM found WHERE number = ? ORDER BY rowid DESC");
    rows.eachGameIn(
        [&](record::GameRecord& g) {
            numberOf.bind(1, g.id.value);
            const std::int64_t number = numberOf.step() == SQLITE_ROW ? numberOf.integer(0) : 0;
            numberOf.reset();
            courses.bind(1, number);
            while (courses.step() == SQLITE_ROW) {
                std::optional<std::vector<record::Event>> events = record::unpack(courses.blob(0), courses.bytes(0));
                if (events && fits(*events, g) && events->size() > g.events.size())
                    g.events = std::move(*events);
            }
            courses.reset();
            // A game of this version always has a course: one not
            // found whole is told as damaged.
            g.courseDamaged = g.events.empty();
            ++found_;
            highest_ = std::max(highest_, number);
            keep(g, number);
            return !failed_ && !stopped();
        },
        false, 1, next, RowProof::CheckValue);
}

std::int64_t Salvage::copyRowsOffPages(sqlite3* scratch, const std::string& aside,
                                       const std::function<bool(std::int64_t)>& missing) const
{
    sqlite::Statement game(scratch, "INSERT INTO games VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    sqlite::Statement origin(scratch, "INSERT INTO origin (id, number) VALUES (?, ?)");
    sqlite::Statement course(scratch, "INSERT INTO found (number, course) VALUES (?, ?)");
    std::map<std::int64_t, std::int64_t> states; // a game's states kept so far
    std::int64_t next = 1;
    pagescan::eachRow(aside, [&](const pagescan::Row& row) {
        if (stopped())
            return false;
        const bool isGame = row.values.size() == kGameColumns || row.values.size() == kGameColumnsBefore,
                   isCourse = row.values.size() == kCourseColumns;
        if ((!isGame && !isCourse) || !std::holds_alternative<pagescan::Null>(row.values[0]) || row.rowid < 1
            || !missing(row.rowid))
            return true;
        if (isCourse) {
            if (const auto* b = std::get_if<std::vector<std::uint8_t>>(&row.values[1])) {
                course.bind(1, row.rowid);
                course.bindBlob(2, b->data(), b->size());
                course.step();
                course.reset();
            }
            return true;
        }
        if (++states[row.rowid] > kStatesOfAGame)
            return true;
        game.bind(1, next);
        for (std::size_t i = 1; i < kGameColumns; ++i)
            bindValue(game, static_cast<int>(i + 1), i < row.values.size() ? row.values[i] : pagescan::Value{});
        origin.bind(1, next);
        origin.bind(2, row.rowid);
        if (game.step() == SQLITE_DONE && origin.step() == SQLITE_DONE)
            ++next;
        game.reset();
        origin.reset();
        return true;
    });
    return next;
}

} // namespace luokapo::store
