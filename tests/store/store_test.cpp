// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The records file itself, real files in a folder of the test's own: what is
// written reads back; whatever is found in the file's place, the game gets a
// store it can use and the player's file is kept aside byte for byte; a
// newer version's file is read and never written; with no place to write,
// the reason is told.

#include <sqlite3.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <array>
#include <tuple>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <random>
#include <thread>

#include "recording/recorder.h"
#include "tools/madeup/madeup.h"
#include "recordsview/problemwords.h"
#include "store/schema.h"
#include "store/store.h"

namespace luokapo::store {
namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

void sql(const fs::path& file, const std::string& statements)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// A number the file's header holds: PRAGMA `name`.
int pragmaOf(const fs::path& file, const std::string& name)
{
    sqlite3* db = nullptr;
    int value = -1;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, ("PRAGMA " + name).c_str(), -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW)
            value = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

record::GameRecord sample(int score, std::vector<std::optional<int>> hits = {312, 287, std::nullopt})
{
    record::GameRecord g;
    g.began = 1797194236;
    g.ended = 1797194336;
    g.end = record::End::TimeUp;
    g.score = score;
    g.highest = score;
    g.ticks = 60;
    g.level = 29;
    g.missed = 4;
    g.hits = std::move(hits);
    // The rings struck and the score carried in make the score add up.
    const int won = 100 * static_cast<int>(g.hits.size());
    g.rings = score < won ? (won - score + 299) / 300 : 0;
    g.carried = score - won + 300 * g.rings;
    for (std::size_t i = 0; i < g.hits.size(); ++i)
        g.cells.emplace_back(static_cast<int>(i % 9) + 1);
    return g;
}

std::vector<record::GameRecord> withCourses(const Store& s)
{
    std::vector<record::GameRecord> kept;
    s.eachGame(
        [&kept](record::GameRecord& g) {
            kept.push_back(g);
            return true;
        },
        true);
    return kept;
}

// A version 4 file of 3 000 games: the two of the dump, copied forward,
// each with its hits and, with `events`, its course event by event.
void longVersion4History(const fs::path& file, bool events)
{
    sql(file, bytesOf(fs::path(LUOKAPO_TEST_DATA) / "records-v4.sql"));
    const std::string copies = "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 1499) ";
    sql(file, copies + "INSERT INTO games SELECT id + 2 * k, began + k, ended + k, end_kind, score, highest, ticks, level, "
                       "rings, missed, owner_pid, owner_start, onset, press, carried FROM games, n;"
            + copies + "INSERT INTO hits SELECT game_id + 2 * k, seq, reaction_ms, cell FROM hits, n;"
            + (events ? copies + "INSERT INTO events SELECT game_id + 2 * k, seq, at_ms, kind, what, cell, ball, score, "
                                 "highest, interval, draw1, draw2 FROM events, n;"
                      : std::string()));
}

// Opens `file` in a program of its own, killed as opening it tells it has
// come `at` games into a long step (`waitThere`: the program waits there
// for the kill; else it goes on, and the kill lands where it has come to);
// false when it never told so.
bool killedWhenTold(const fs::path& file, std::int64_t at, bool waitThere)
{
    int told[2];
    if (pipe(told) != 0)
        return false;
    const pid_t child = fork();
    if (child == 0) {
        ::close(told[0]);
        Store s;
        s.onProgress([&told, at, waitThere](std::int64_t done, std::int64_t of) {
            const char c = 1;
            if (done == at && (waitThere || done < of) && write(told[1], &c, 1) != 1)
                _exit(2);
            if (done == at && waitThere)
                pause(); // killed here
        });
        s.open(file);
        _exit(s.writable() ? 0 : 1);
    }
    ::close(told[1]);
    char c = 0;
    const bool under = read(told[0], &c, 1) == 1; // or the end of the child
    kill(child, SIGKILL);
    ::close(told[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return under;
}

class StoreFile : public ::testing::Test {
public:
    StoreFile()
    {
        folder = fs::temp_directory_path() / ("luokapo-store-" + std::to_string(::getpid()) + "-"
                                              + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = folder / "records.sqlite";
    }
    ~StoreFile() override { fs::remove_all(folder); }

    // A good file with one game in it, closed.
    void goodFile()
    {
        Store s;
        s.open(file);
        ASSERT_TRUE(s.save(1, sample(300)));
    }

    std::vector<fs::path> asides() const
    {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(folder))
            if (const std::string name = e.path().filename().string(); name.find(".damaged-") != std::string::npos
                && !name.ends_with("-wal") && !name.ends_with("-shm"))
                found.push_back(e.path());
        return found;
    }

    fs::path folder;
    fs::path file;
};

TEST_F(StoreFile, WhatIsWrittenReadsBackAndGrows)
{
    Store s;
    s.open(file);
    ASSERT_EQ(s.status().state, StoreStatus::State::Ok);
    // Its course grows with it: each write adds the events not yet written.
    record::Event begin = record::Event::beginning(record::Event::Began::Start), tick = record::Event::of(record::Event::Kind::Tick),
          press = record::Event::pressed(record::PressTime::WindowSystem), end = record::Event::ended(record::End::TimeUp);
    begin.interval = 2000;
    tick.atMs = 2000;
    tick.cell = 8;
    tick.ball = true;
    tick.interval = 1997;
    tick.draw1 = 0.9f;
    tick.draw2 = 1 - 0x1p-24; // a draw's every bit comes back
    press.atMs = 2312;
    press.cell = 8;
    press.ball = true;
    press.score = 100;
    end.atMs = 9000;
    record::GameRecord open = sample(100, {312});
    open.end.reset();
    open.events = {begin, tick};
    ASSERT_TRUE(s.save(7, open));
    EXPECT_TRUE(s.games().empty()) << "a game still being played is not listed";
    record::GameRecord done = sample(300);
    done.events = {begin, tick, press, end};
    ASSERT_TRUE(s.save(7, done)); // the same game, finished: one row
    ASSERT_TRUE(s.save(8, sample(500, {})));
    const auto games = s.games();
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].id.value, s.idOf(7));
    EXPECT_EQ(s.events(games[0].id.value), done.events);
    EXPECT_EQ(s.events(games[1].id.value), std::vector<record::Event>{});
    done.events.clear(); // the list reads no game's course
    EXPECT_EQ(games[0], done);
    EXPECT_EQ(games[1].score, 500);

    // Schema version, write-ahead log and foreign keys as promised.
    EXPECT_EQ(pragmaOf(file, "user_version"), Store::kSchemaVersion);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
    sqlite3_finalize(st);
    sqlite3_exec(db, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
    EXPECT_NE(sqlite3_exec(db, "INSERT INTO courses VALUES (999, x'00')", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// Whatever is found in the file's place: kept aside untouched, a fresh store
// made, and the player told.
TEST_F(StoreFile, DamagedFilesAreKeptAsideAndAFreshStoreIsMade)
{
    struct Case {
        const char* what;
        std::function<void(StoreFile&)> make;
    };
    const Case cases[] = {
        {"random bytes",
         [](StoreFile& t) {
             std::mt19937 gen(7);
             std::string junk(9000, '\0');
             for (char& c : junk)
                 c = static_cast<char>(gen());
             writeBytes(t.file, junk);
         }},
        {"truncated",
         [](StoreFile& t) {
             t.goodFile();
             const std::string whole = bytesOf(t.file);
             writeBytes(t.file, whole.substr(0, whole.size() / 2 + 100));
         }},
        {"zero length", [](StoreFile& t) { writeBytes(t.file, ""); }},
        // Its version among the rewritten bytes reads as a newer game's, yet
        // nothing can read the file.
        {"its header rewritten",
         [](StoreFile& t) {
             t.goodFile();
             std::string bytes = bytesOf(t.file);
             std::fill(bytes.begin() + 40, bytes.begin() + 64, '\x25');
             writeBytes(t.file, bytes);
         }},
        // A schema format no SQLite knows, its version the game's own.
        {"an unknown file format",
         [](StoreFile& t) {
             t.goodFile();
             std::string bytes = bytesOf(t.file);
             std::fill(bytes.begin() + 44, bytes.begin() + 48, '\x7f');
             writeBytes(t.file, bytes);
         }},
        {"a version below the first", [](StoreFile& t) { sql(t.file, "CREATE TABLE games (id INTEGER); PRAGMA user_version=-3;"); }},
        {"a folder in its place",
         [](StoreFile& t) {
             fs::create_directories(t.file);
             writeBytes(t.file / "inside.txt", "keep me");
         }},
        {"a foreign SQLite file", [](StoreFile& t) { sql(t.file, "CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('mine');"); }},
        {"an unknown table layout",
         [](StoreFile& t) { sql(t.file, "CREATE TABLE games (id INTEGER PRIMARY KEY, who TEXT); PRAGMA user_version=1;"); }},
        // The games' columns by their names, but of other types and no key.
        {"the right names of the wrong kinds",
         [](StoreFile& t) {
             t.goodFile();
             sql(t.file, "CREATE TABLE copy AS SELECT * FROM games; DROP TABLE games; ALTER TABLE copy RENAME TO games;");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        c.make(*this);
        const bool wasFolder = fs::is_directory(file);
        const std::string before = wasFolder ? bytesOf(file / "inside.txt") : bytesOf(file);

        Store s;
        std::string diagnostics;
        s.open(file, &diagnostics);
        EXPECT_EQ(s.status().state, StoreStatus::State::Ok);
        EXPECT_FALSE(diagnostics.empty());
        EXPECT_EQ(diagnostics.find('\n'), std::string::npos) << "one line";
        const auto kept = asides();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(s.status().setAside, std::vector<std::string>{kept[0].string()});
        EXPECT_TRUE((wasFolder ? bytesOf(kept[0] / "inside.txt") : bytesOf(kept[0])) == before) << "kept byte for byte";
        EXPECT_TRUE(s.save(1, sample(300)));
        // With the game played now, those the damaged file still held whole
        // (a file whose header SQLite no longer takes is read page by page).
        ASSERT_TRUE(s.status().problem);
        EXPECT_EQ(s.games().size(), 1u + static_cast<std::size_t>(std::max<std::int64_t>(0, s.status().problem->saved)));

        // The next start finds a good file, leaves the one aside alone and
        // still tells where it lies; once the player deletes it, nothing.
        Store again;
        again.open(file, &diagnostics);
        EXPECT_EQ(again.status().setAside, std::vector<std::string>{kept[0].string()});
        EXPECT_EQ(asides().size(), 1u);
        EXPECT_EQ(diagnostics, "");
        fs::remove_all(kept[0]);
        Store after;
        after.open(file);
        EXPECT_TRUE(after.status().setAside.empty());
    }
}

// Damage the file's quick check cannot see: two neighbouring pages of a
// table swapped. It reads as sound, and as games that do not add up; set
// aside, it gives the fresh file the games it holds whole.
TEST_F(StoreFile, PagesSwappedWithinATableAreDamage)
{
    {
        Store s;
        s.open(file);
        for (int i = 0; i < 300; ++i)
            ASSERT_TRUE(s.save(static_cast<std::uint64_t>(i + 1), sample(100 * (i % 7))));
    }
    const std::string good = bytesOf(file);
    constexpr std::size_t page = 4096;
    const auto check = [](const fs::path& f, const char* pragma) {
        sqlite3* db = nullptr;
        std::string result;
        if (sqlite3_open_v2(f.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, pragma, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
                result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return result;
    };
    std::string swapped;
    for (std::size_t p = 1; p + 2 <= good.size() / page && swapped.empty(); ++p) {
        std::string bytes = good;
        std::swap_ranges(bytes.begin() + p * page, bytes.begin() + (p + 1) * page, bytes.begin() + (p + 1) * page);
        writeBytes(file, bytes);
        if (check(file, "PRAGMA quick_check") == "ok" && check(file, "PRAGMA integrity_check") != "ok")
            swapped = bytes;
    }
    ASSERT_FALSE(swapped.empty()) << "no two pages whose swap only the whole check sees";
    writeBytes(file, swapped);

    Store s;
    s.open(file);
    EXPECT_EQ(s.status().state, StoreStatus::State::Ok);
    ASSERT_EQ(asides().size(), 1u) << "read as sound";
    EXPECT_TRUE(bytesOf(asides()[0]) == swapped);
    // Every game the file holds whole is taken into the fresh one, none
    // other: each a game that was written.
    ASSERT_TRUE(s.status().problem);
    const auto games = s.games();
    EXPECT_EQ(static_cast<std::int64_t>(games.size()), s.status().problem->saved);
    EXPECT_EQ(s.status().problem->saved + s.status().problem->lost, 300);
    for (const record::GameRecord& g : games)
        EXPECT_EQ(g, sample(g.score)) << "a game no one played";
}

// A value changed inside a sound file (a flipped bit the file's pages do not
// show): that game is left out, every other one is shown, whether its
// figures no longer add up or its row's check value no longer fits.
TEST_F(StoreFile, AGameThatDoesNotAddUpIsLeftOut)
{
    const char* changes[] = {
        "UPDATE games SET score = score + 64 WHERE id = 2",
        "UPDATE games SET carried = carried + 4096 WHERE id = 2",
        "UPDATE games SET score = score + 4294967296 WHERE id = 2", // wraps to the same int
        "UPDATE games SET end_kind = 'timd-up' WHERE id = 2",
        "UPDATE games SET ticks = 124 WHERE id = 2",
        "UPDATE games SET missed = -4 WHERE id = 2",
        // Its hits: 312 ms on cell 1, 287 ms on cell 2, one untimed on cell 3,
        // two bytes, two bytes and one.
        "UPDATE games SET hit_list = substr(hit_list, 1, 4) || x'80' WHERE id = 2",      // cut short
        "UPDATE games SET hit_list = x'FFFFFFFFFF0F' || substr(hit_list, 3) WHERE id = 2", // no such time
        "UPDATE games SET hit_list = substr(hit_list, 1, 2) || substr(hit_list, 5) WHERE id = 2", // one gone
        "UPDATE games SET hit_list = hit_list || x'03' WHERE id = 2",                    // one more
        // Values that still add up: the row's check value finds them.
        "UPDATE games SET began = began + 1 WHERE id = 2",
        "UPDATE games SET onset = 'server' WHERE id = 2",
        "UPDATE games SET hit_list = x'BC' || substr(hit_list, 2) WHERE id = 2", // the first hit on cell 2
    };
    for (const char* change : changes) {
        SCOPED_TRACE(change);
        fs::remove_all(folder);
        fs::create_directories(folder);
        {
            Store s;
            s.open(file);
            for (std::uint64_t g = 1; g <= 3; ++g)
                ASSERT_TRUE(s.save(g, sample(100 * static_cast<int>(g))));
            ASSERT_EQ(s.games().size(), 3u);
        }
        sql(file, change);
        Store s;
        s.open(file);
        EXPECT_EQ(s.status().state, StoreStatus::State::Ok);
        const auto games = s.games();
        ASSERT_EQ(games.size(), 2u);
        EXPECT_EQ(games[0], sample(100));
        EXPECT_EQ(games[1], sample(300));
    }
}

TEST_F(StoreFile, ANewerVersionsFileIsReadAndNeverWritten)
{
    goodFile();
    sql(file, "PRAGMA user_version=" + std::to_string(Store::kSchemaVersion + 1) + "; PRAGMA wal_checkpoint(TRUNCATE);");
    ASSERT_FALSE(fs::exists(fs::path(file.string() + "-wal")));
    const std::string before = bytesOf(file);
    const auto beside = [this] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        return names;
    };
    {
        Store s;
        std::string diagnostics;
        s.open(file, &diagnostics);
        EXPECT_EQ(s.status().state, StoreStatus::State::Newer);
        ASSERT_TRUE(s.status().problem);
        EXPECT_EQ(s.status().problem->kind, Problem::Kind::Newer);
        EXPECT_NE(recordsview::chinese(*s.status().problem).find("更新版本"), std::string::npos);
        EXPECT_NE(diagnostics.find("newer version"), std::string::npos) << diagnostics;
        EXPECT_EQ(s.games().size(), 1u) << "read where it can be";
        EXPECT_FALSE(s.save(2, sample(100)));
        EXPECT_EQ(beside(), std::vector<std::string>{"records.sqlite"}) << "made something beside it while open";
    }
    EXPECT_TRUE(bytesOf(file) == before) << "written to";
    EXPECT_EQ(beside(), std::vector<std::string>{"records.sqlite"});
}

// A clean end leaves one file that holds everything: the log is emptied
// into it, so a copy of records.sqlite alone is a whole backup.
TEST_F(StoreFile, ACloseLeavesOneSelfContainedFile)
{
    Store s;
    s.open(file);
    for (std::uint64_t g = 1; g <= 50; ++g)
        ASSERT_TRUE(s.save(g, sample(100 * static_cast<int>(g))));
    const fs::path wal = file.string() + "-wal";
    ASSERT_GT(fs::exists(wal) ? fs::file_size(wal) : 0u, 0u) << "the writes went to the log first";
    s.close();
    EXPECT_FALSE(fs::exists(wal) && fs::file_size(wal) > 0) << "the log still holds data";
    const fs::path copy = folder / "copy.sqlite";
    fs::copy_file(file, copy);
    Store reader;
    reader.openToRead(copy);
    EXPECT_EQ(reader.games().size(), 50u);
}

// Only a file exactly as the game closed it is spared the check of every
// page at start: a crash, a change by any other program, a copy put in its
// place or a log beside it, and every page is checked again (and a damaged
// file set aside).
TEST_F(StoreFile, OnlyAFileAsTheGameClosedItIsSparedTheWholeCheck)
{
    const auto closedWhole = [this] {
        Store s;
        s.open(file);
        for (std::uint64_t g = 1; g <= 60; ++g)
            ASSERT_TRUE(s.save(g, sample(100 * static_cast<int>(g % 7 + 1))));
        s.close();
    };
    const auto opened = [this] {
        Store s;
        s.open(file);
        EXPECT_EQ(s.status().state, StoreStatus::State::Ok) << diagnostic(s.status());
        const bool whole = s.checkedWhole();
        s.close();
        return whole;
    };
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
        bool checked;
        bool setAside = false;
    };
    const fs::path wal = file.string() + "-wal";
    const Case cases[] = {
        {"closed whole", [] {}, false},
        {"left by a crash", [this] {
             Store s;
             s.open(file);
             ASSERT_TRUE(s.save(99, sample(300)));
         }, true},
        {"a copy put in its place", [this] {
             fs::copy_file(file, folder / "copy", fs::copy_options::overwrite_existing);
             fs::rename(folder / "copy", file);
         }, true},
        {"two pages swapped by another program", [this] {
             std::string bytes = bytesOf(file);
             const std::size_t page = 4096, a = bytes.size() / page - 1, b = a - 1;
             std::swap_ranges(bytes.begin() + static_cast<std::ptrdiff_t>(a * page),
                              bytes.begin() + static_cast<std::ptrdiff_t>((a + 1) * page),
                              bytes.begin() + static_cast<std::ptrdiff_t>(b * page));
             std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
             f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
         }, true, true},
        {"a log beside it", [&wal] { std::ofstream(wal, std::ios::binary) << std::string(32, 'x'); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        closedWhole();
        ASSERT_TRUE(fs::exists(file.string() + ".closed"));
        c.meanwhile();
        EXPECT_EQ(opened(), c.checked);
        EXPECT_EQ(asides().size(), c.setAside ? 1u : 0u);
        EXPECT_FALSE(opened()) << "closed whole again, it is spared the next time";
    }
}

// A version-4 file of many games, every game with its course row by row:
// taken on in one transaction (a kill at any moment leaves it as it was, or
// wholly moved), the space the rows held given back.
TEST_F(StoreFile, ALongVersion4HistoryMovesInOneStepAndShrinks)
{
    const fs::path original = folder / "v4.sqlite";
    longVersion4History(original, true);
    const auto before = fs::file_size(original);
    const auto whole = [](const fs::path& f) {
        Store r;
        r.openToRead(f);
        const auto games = r.games();
        std::size_t events = 0;
        for (const record::GameRecord& g : games)
            events += r.events(g.id.value).value_or(std::vector<record::Event>{}).size();
        return std::pair{games.size(), events};
    };
    ASSERT_EQ(whole(original), (std::pair<std::size_t, std::size_t>{3000, 27000}));

    // Killed at moments spread over the move.
    int moved = 0, kept = 0;
    for (int round = 0; round < 8; ++round) {
        fs::copy_file(original, file, fs::copy_options::overwrite_existing);
        const pid_t child = fork();
        if (child == 0) {
            Store s;
            s.open(file);
            _exit(s.writable() ? 0 : 1);
        }
        usleep(static_cast<useconds_t>(round * 15000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const int version = pragmaOf(file, "user_version");
        ASSERT_TRUE(version == 4 || version == Store::kSchemaVersion) << version;
        (version == 4 ? kept : moved)++;
        EXPECT_EQ(whole(file), (std::pair<std::size_t, std::size_t>{3000, 27000})) << "round " << round;
        fs::remove(file.string() + "-wal");
        fs::remove(file.string() + "-shm");
    }
    // And killed as the move tells it has come a third and two thirds of the
    // way (it tells every thousand games): a kill inside the move, which
    // leaves the file as it was.
    int inside = 0;
    for (const std::int64_t at : {1000, 2000}) {
        fs::copy_file(original, file, fs::copy_options::overwrite_existing);
        const bool under = killedWhenTold(file, at, false);
        ASSERT_TRUE(under) << "the move never told it had come " << at << " games";
        const int version = pragmaOf(file, "user_version");
        ASSERT_TRUE(version == 4 || version == Store::kSchemaVersion) << version;
        inside += version == 4 ? 1 : 0;
        EXPECT_EQ(whole(file), (std::pair<std::size_t, std::size_t>{3000, 27000})) << at << " games in";
        fs::remove(file.string() + "-wal");
        fs::remove(file.string() + "-shm");
    }
    EXPECT_GE(inside, 1) << "no kill landed inside the move";
    RecordProperty("kept_moved_inside", std::to_string(kept) + "/" + std::to_string(moved) + "/" + std::to_string(inside));

    fs::copy_file(original, file, fs::copy_options::overwrite_existing);
    std::vector<std::pair<std::int64_t, std::int64_t>> told;
    {
        Store s;
        s.onProgress([&told](std::int64_t done, std::int64_t of) { told.emplace_back(done, of); });
        s.open(file);
        ASSERT_TRUE(s.writable());
        s.close();
    }
    EXPECT_EQ(whole(file), (std::pair<std::size_t, std::size_t>{3000, 27000}));
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), (std::pair<std::int64_t, std::int64_t>{3000, 3000}));
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    // About a third: every game now carries its check value and its trials
    // counted too (about 10 bytes).
    EXPECT_EQ(pragmaOf(file, "freelist_count"), 0) << "the space of the rows was not given back";
    EXPECT_LT(fs::file_size(file) * 100, before * 36) << "the space of the rows was not given back";
}

// Files of the earlier versions, as the game wrote them (the dumps in
// tests/data): read as they are, and taken on to the present version the
// first time they are opened to write, every game kept as it was; the hits
// kept before cells were have none, the games none carried in, and no game
// kept before events were has any.
TEST_F(StoreFile, EarlierVersionsFilesAreReadAndTakenOn)
{
    for (const int version : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE("version " + std::to_string(version));
        fs::remove_all(folder);
        fs::create_directories(folder);
        sql(file, bytesOf(fs::path(LUOKAPO_TEST_DATA) / ("records-v" + std::to_string(version) + ".sql")));
        std::vector<record::GameRecord> old;
        std::vector<std::optional<std::vector<record::Event>>> courses;
        {
            Store reader;
            reader.openToRead(file);
            old = reader.games();
            for (const record::GameRecord& g : old)
                courses.push_back(reader.events(g.id.value));
        }
        ASSERT_EQ(old.size(), 2u);
        EXPECT_EQ(old[0].end, record::End::Back);
        EXPECT_EQ(old[0].score, 200);
        EXPECT_EQ(old[0].hits.size(), 2u);
        EXPECT_EQ(old[1].end, record::End::GameOver);
        EXPECT_EQ(old[1].rings, 1);
        for (const record::GameRecord& g : old) {
            EXPECT_EQ(g.carried, 0);
            if (version < 3) {
                EXPECT_EQ(g.cells, std::vector<std::optional<int>>(g.hits.size(), std::nullopt));
            }
        }
        if (version >= 3) {
            EXPECT_EQ(old[0].cells, (std::vector<std::optional<int>>{2, 5}));
        }
        for (const auto& course : courses) {
            ASSERT_TRUE(course);
            EXPECT_EQ(course->size(), version >= 4 ? 9u : 0u);
        }

        Store s;
        s.open(file);
        ASSERT_TRUE(s.writable()) << diagnostic(s.status());
        EXPECT_EQ(s.games(), old);
        record::GameRecord now = sample(500, {250, 300}); // 300 carried in
        now.began = old[1].began + 60; // played after them
        now.ended = now.began + 90;
        now.onset = record::Onset::Server;
        now.press = record::PressTime::WindowSystem;
        now.events = {record::Event::beginning(record::Event::Began::Start), record::Event::ended(record::End::Back)};
        now.events[0].score = 300;
        EXPECT_TRUE(s.save(7, now));
        EXPECT_EQ(s.events(s.idOf(7)), now.events);
        // Each course as it was, now packed.
        for (std::size_t i = 0; i < old.size(); ++i)
            EXPECT_EQ(s.events(old[i].id.value), courses[i]);
        now.events.clear(); // the list reads no game's course
        EXPECT_EQ(s.games(), (std::vector<record::GameRecord>{old[0], old[1], now}));
        s.close();
        EXPECT_EQ(pragmaOf(file, "user_version"), Store::kSchemaVersion);
        EXPECT_TRUE(asides().empty());
    }
}

// A file taken on from any earlier version, or one the version before had
// taken on already, gives each game the check value a game written today
// has, once; a game whose row does not add up gets none, and stays out.
TEST_F(StoreFile, EveryGameTakenOnCarriesItsCheckValue)
{
    const auto sums = [](const fs::path& f) {
        std::vector<std::optional<std::int64_t>> out;
        sqlite3* db = nullptr;
        sqlite3_open(f.c_str(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT sum FROM games ORDER BY began, id", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            out.push_back(sqlite3_column_type(st, 0) == SQLITE_NULL ? std::nullopt
                                                                   : std::optional(sqlite3_column_int64(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    };
    for (const int version : {1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(version == 6 ? std::string("version 4, taken on by the version before")
                                  : "version " + std::to_string(version));
        fs::remove_all(folder);
        fs::create_directories(folder);
        sql(file, bytesOf(fs::path(LUOKAPO_TEST_DATA) / ("records-v" + std::to_string(std::min(version, 4)) + ".sql")));
        // A third game, with more balls missed than it had ticks.
        sql(file, "INSERT INTO games SELECT 3, began + 1, ended + 1, end_kind, score, highest, ticks, level, "
                  "rings, missed + ticks + 2, owner_pid, owner_start"
                      + std::string(version >= 2 ? ", onset, press" : "") + (version >= 3 ? ", carried" : "")
                      + " FROM games WHERE id = 1");
        if (version == 6) {
            // As the version before moved it: each step up to its own, no more.
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
            ASSERT_EQ(schema::migrate(db, 4, {}, 6), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
            ASSERT_EQ(sums(file), (std::vector<std::optional<std::int64_t>>(3))) << "that version kept none";
        }
        std::vector<record::GameRecord> games;
        {
            Store s;
            s.open(file);
            ASSERT_TRUE(s.writable()) << diagnostic(s.status());
            games = s.games();
            s.close();
        }
        ASSERT_EQ(games.size(), 2u);
        // The same games, written today.
        const fs::path today = folder / "today.sqlite";
        {
            Store s;
            s.open(today);
            for (std::size_t i = 0; i < games.size(); ++i)
                ASSERT_TRUE(s.save(i + 1, games[i]));
        }
        std::vector<std::optional<std::int64_t>> expected = sums(today);
        expected.push_back(std::nullopt); // the third, which does not add up
        EXPECT_EQ(sums(file), expected);
        Store again;
        again.open(file);
        EXPECT_EQ(again.games(), games) << "each game as it read before";
    }
}

// A file the version before had taken on, killed as its games get their
// check values: the file is left as it was, every game without one, or
// moved, every game with one; either way every game reads.
TEST_F(StoreFile, AKillWhileGamesGetTheirCheckValuesLeavesEitherFileWhole)
{
    const fs::path original = folder / "v6.sqlite";
    longVersion4History(original, false);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(original.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
        ASSERT_EQ(schema::migrate(db, 4, {}, 6), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    const auto state = [this] {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT (SELECT user_version FROM pragma_user_version), count(sum) FROM games", -1, &st,
                           nullptr);
        std::pair<int, int> got{-1, -1};
        if (sqlite3_step(st) == SQLITE_ROW)
            got = {sqlite3_column_int(st, 0), sqlite3_column_int(st, 1)};
        sqlite3_finalize(st);
        sqlite3_close(db);
        return got;
    };
    int inside = 0;
    for (const std::int64_t at : {1024, 2048}) {
        fs::copy_file(original, file, fs::copy_options::overwrite_existing);
        const bool under = killedWhenTold(file, at, true);
        ASSERT_TRUE(under) << "never told it had come " << at << " games";
        const auto [version, proven] = state();
        EXPECT_TRUE((version == 6 && proven == 0) || (version == Store::kSchemaVersion && proven == 3000))
            << version << ", " << proven << " with check values";
        inside += version == 6 ? 1 : 0;
        Store r;
        r.openToRead(file);
        EXPECT_EQ(r.games().size(), 3000u);
        fs::remove(file.string() + "-wal");
        fs::remove(file.string() + "-shm");
    }
    EXPECT_EQ(inside, 2) << "each kill came inside the step";
}

// Rows an earlier build wrote with their check values read as sound, every
// figure as written; a figure changed since, however plausible, does not.
TEST_F(StoreFile, CheckValuesAnEarlierBuildWroteHold)
{
    sql(file, bytesOf(fs::path(LUOKAPO_TEST_DATA) / "records-v6.sql"));
    const auto read = [this] {
        Store s;
        s.openToRead(file);
        return s.games();
    };
    const std::vector<record::GameRecord> games = read();
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].end, record::End::Back);
    EXPECT_EQ(games[0].score, 100);
    EXPECT_EQ(games[0].cells, (std::vector<std::optional<int>>{5}));
    EXPECT_EQ(games[1].end, record::End::GameOver);
    EXPECT_EQ(games[1].score, -200);
    EXPECT_EQ(games[1].rings, 1);
    sql(file, "UPDATE games SET began = began + 1 WHERE id = 1");
    const std::vector<record::GameRecord> after = read();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].end, record::End::GameOver);
}

// A value longer than any the game keeps (a course, a hit list, a word) is
// refused by its length, its bytes never fetched: its game reads as one
// with a damaged course, or not at all, and the games after it are read on.
// What SQLite holds at most, reading them, stays far below one such value.
TEST_F(StoreFile, AValueLongerThanAnyGamesIsRefusedByItsLength)
{
    constexpr int kLong = 8 << 20;
    record::Event begin = record::Event::beginning(record::Event::Began::Start);
    begin.interval = 2000;
    {
        Store s;
        s.open(file);
        for (std::uint64_t g = 1; g <= 6; ++g) {
            record::GameRecord r = sample(100 * static_cast<int>(g), {300});
            r.began += static_cast<std::int64_t>(g);
            r.events = {begin, record::Event::ended(record::End::TimeUp)};
            ASSERT_TRUE(s.save(g, r));
        }
        s.close();
    }
    const std::string n = std::to_string(kLong);
    sql(file, "UPDATE courses SET course = zeroblob(" + n + ") WHERE game_id = 2;"
              "UPDATE games SET end_kind = 'back' || printf('%.*c', " + n + ", ' ') WHERE id = 3;"
              "UPDATE games SET hit_list = zeroblob(" + n + ") WHERE id = 4;"
              "UPDATE games SET onset = printf('%.*c', " + n + ", 'x') WHERE id = 5;");
    Store s;
    s.open(file);
    ASSERT_TRUE(s.writable()) << diagnostic(s.status());
    sqlite3_memory_highwater(1);
    const std::vector<record::GameRecord> games = withCourses(s);
    std::vector<int> scores;
    for (const record::GameRecord& g : games)
        scores.push_back(g.score);
    EXPECT_EQ(scores, (std::vector<int>{100, 200, 600}));
    ASSERT_EQ(games.size(), 3u);
    EXPECT_FALSE(games[0].courseDamaged);
    EXPECT_TRUE(games[1].courseDamaged);
    EXPECT_TRUE(games[1].events.empty());
    bool damaged = false;
    EXPECT_FALSE(s.events(games[1].id.value, &damaged));
    EXPECT_TRUE(damaged);
    EXPECT_FALSE(s.game(3)) << "a word longer than any the game writes";
    EXPECT_LT(sqlite3_memory_highwater(0), kLong / 2);
}

// A game begun with the score of the one before (再按开始): versions 1 and 2
// kept no carried score, version 3 kept it. Every such game is listed and
// counted, read as it lies and once taken on, with the score it began with.
TEST_F(StoreFile, EarlyGamesBegunWithAKeptScoreAreListed)
{
    for (const int version : {1, 2, 3}) {
        SCOPED_TRACE("version " + std::to_string(version));
        fs::remove_all(folder);
        fs::create_directories(folder);
        sql(file, bytesOf(fs::path(LUOKAPO_TEST_DATA) / ("records-v" + std::to_string(version) + ".sql")));
        // The first game (200 points from two hits) began with 300 kept.
        sql(file, version < 3 ? "UPDATE games SET score = score + 300, highest = highest + 300 WHERE id = 1"
                              : "UPDATE games SET score = score + 300, highest = highest + 300, carried = 300 WHERE id = 1");
        for (const bool takenOn : {false, true}) {
            SCOPED_TRACE(takenOn ? "taken on" : "read as it lies");
            Store s;
            if (takenOn)
                s.open(file);
            else
                s.openToRead(file);
            const std::vector<record::GameRecord> games = s.games();
            ASSERT_EQ(games.size(), 2u);
            EXPECT_EQ(games[0].score, 500);
            EXPECT_EQ(games[0].carried, 300);
            EXPECT_EQ(games[0].won(), 200);
            EXPECT_EQ(games[1].carried, 0) << "a game that adds up as kept stays as kept";
        }
    }
    // A later game (its hits kept with their cells) that does not add up
    // stays out: damaged.
    fs::remove_all(folder);
    fs::create_directories(folder);
    sql(file, bytesOf(fs::path(LUOKAPO_TEST_DATA) / "records-v4.sql"));
    sql(file, "UPDATE games SET score = score + 300, highest = highest + 300 WHERE id = 1");
    Store s;
    s.open(file);
    EXPECT_EQ(s.games().size(), 1u);
}

TEST_F(StoreFile, NoPlaceToWriteIsToldAndNothingBreaks)
{
    writeBytes(folder / "plain-file", "x");
    const std::pair<const char*, std::string> places[] = {
        {"no home", ""},
        {"a folder that cannot be made", (folder / "plain-file" / "luokapo" / "records.sqlite").string()},
    };
    for (const auto& [what, path] : places) {
        SCOPED_TRACE(what);
        Store s;
        std::string diagnostics;
        s.open(path, &diagnostics);
        EXPECT_EQ(s.status().state, StoreStatus::State::Unwritable);
        EXPECT_FALSE(s.save(1, sample(300)));
        EXPECT_TRUE(s.games().empty());
        // Chinese only for the player (a path aside), English on one line
        // for standard error.
        ASSERT_TRUE(s.status().problem);
        std::string why = recordsview::chinese(*s.status().problem);
        ASSERT_FALSE(why.empty());
        if (const auto at = why.find(folder.string()); at != std::string::npos)
            why.erase(at, why.find("：", at) - at);
        EXPECT_EQ(std::count_if(why.begin(), why.end(), [](unsigned char c) { return std::isalpha(c); }), 0) << why;
        EXPECT_NE(diagnostics.rfind("luokapo: ", 0), std::string::npos) << diagnostics;
        EXPECT_EQ(diagnostics.find('\n'), std::string::npos);
        EXPECT_TRUE(std::all_of(diagnostics.begin(), diagnostics.end(), [](unsigned char c) { return c < 0x80; }))
            << diagnostics;
    }
}

TEST_F(StoreFile, TwoWritersAtOnceKeepEveryGame)
{
    goodFile();
    const auto writer = [this](std::uint64_t base) {
        Store s;
        s.open(file);
        for (std::uint64_t g = 0; g < 40; ++g)
            for (int hits = 1; hits <= 3; ++hits)
                EXPECT_TRUE(s.save(base + g, sample(100 * hits, std::vector<std::optional<int>>(hits, 200))));
    };
    std::thread a(writer, 100), b(writer, 200);
    a.join();
    b.join();
    Store s;
    s.openToRead(file);
    const auto games = s.games();
    EXPECT_EQ(games.size(), 81u);
    for (std::size_t i = 1; i < games.size(); ++i)
        EXPECT_EQ(games[i].hits.size(), 3u);
}

// Another copy of the game on the same folder: just as this one opens the
// damaged file to write, the other sets it aside, and has not yet put a
// fresh one in its place or (`fresh` given) does so just after this one's
// open has failed. SQLite's own file system, but for that.
class AnotherCopySetsAside {
public:
    AnotherCopySetsAside(fs::path file, fs::path aside, fs::path fresh = {})
        : file_(std::move(file))
        , aside_(std::move(aside))
        , fresh_(std::move(fresh))
        , real_(sqlite3_vfs_find(nullptr))
        , vfs_(*real_)
    {
        vfs_.zName = "another-copy";
        vfs_.pAppData = this;
        vfs_.xOpen = &open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~AnotherCopySetsAside() { sqlite3_vfs_unregister(&vfs_); }
    AnotherCopySetsAside(const AnotherCopySetsAside&) = delete;
    AnotherCopySetsAside& operator=(const AnotherCopySetsAside&) = delete;

private:
    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* out)
    {
        auto* self = static_cast<AnotherCopySetsAside*>(vfs->pAppData);
        const bool toWrite = (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE);
        if (!toWrite || !name || self->done_ || self->file_ != name)
            return self->real_->xOpen(self->real_, name, f, flags, out);
        self->done_ = true;
        fs::rename(self->file_, self->aside_);
        const int rc = self->real_->xOpen(self->real_, name, f, flags, out);
        if (!self->fresh_.empty())
            fs::create_hard_link(self->fresh_, self->file_);
        return rc;
    }

    fs::path file_;
    fs::path aside_;
    fs::path fresh_;
    sqlite3_vfs* real_;
    sqlite3_vfs vfs_;
    bool done_ = false;
};

TEST_F(StoreFile, AFileSetAsideByAnotherCopyAsItIsOpenedIsNoReasonToRecordNothing)
{
    // The other copy's fresh file, made whole beside the name as the game
    // makes it.
    const fs::path othersFresh = folder / "records.sqlite.new-1";
    for (const bool freshInPlace : {false, true}) {
        SCOPED_TRACE(freshInPlace ? "the other's fresh file in place just after" : "nothing at the name yet");
        fs::remove_all(folder);
        fs::create_directories(folder);
        if (freshInPlace) {
            Store other;
            other.open(othersFresh);
            ASSERT_TRUE(other.save(1, sample(700)));
            other.close();
        }
        writeBytes(file, std::string(9000, 'x'));
        const fs::path aside = folder / "records.sqlite.damaged-20261215T120000Z";
        // It outlives the store, whose file it serves.
        const AnotherCopySetsAside other(file, aside, freshInPlace ? othersFresh : fs::path());
        Store s;
        s.open(file);
        EXPECT_EQ(s.status().state, StoreStatus::State::Ok) << diagnostic(s.status());
        EXPECT_FALSE(s.status().problem && s.status().problem->kind == Problem::Kind::SetAside)
            << "the other copy set it aside, not this one";
        EXPECT_EQ(asides(), std::vector<fs::path>{aside});
        EXPECT_EQ(bytesOf(aside), std::string(9000, 'x'));
        EXPECT_TRUE(s.save(2, sample(300)));
        EXPECT_EQ(s.games().size(), freshInPlace ? 2u : 1u) << "the other's game is in the same file";
    }
}

// A log with no file beside it (its file moved away by a copy of the game
// that stopped before it moved the log, or deleted by hand): SQLite would
// play it into the fresh file made at that name, and show another file's
// games as this one's. It is kept aside, byte for byte, and the fresh file
// holds only what is played in it.
TEST_F(StoreFile, ALogLeftWithoutItsFileIsNeverPlayedIntoAFreshOne)
{
    const fs::path other = folder / "other";
    fs::create_directories(other);
    std::string log;
    {
        Store s;
        s.open(other / "records.sqlite");
        ASSERT_TRUE(s.save(1, sample(700)));
        ASSERT_TRUE(s.save(2, sample(400)));
        log = bytesOf(other / "records.sqlite-wal"); // the games still only in the log
    }
    ASSERT_GT(log.size(), 32u) << "the games were not in the log";
    writeBytes(file.string() + "-wal", log);

    Store s;
    s.open(file);
    ASSERT_EQ(s.status().state, StoreStatus::State::Ok);
    EXPECT_TRUE(s.games().empty()) << "the other file's games were played into the fresh one";
    std::vector<fs::path> kept;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().starts_with("records.sqlite.damaged-"))
            kept.push_back(e.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0].string().ends_with("-wal"));
    EXPECT_EQ(bytesOf(kept[0]), log);
    EXPECT_TRUE(s.save(3, sample(300)));
    EXPECT_EQ(s.games().size(), 1u);
}

// The recorder keeps the games it read and those it wrote since: a read
// counts them all, the games of this run once finished (once, even written
// again after their end); a game another program wrote meanwhile is there
// too.
TEST_F(StoreFile, TheRecordersListKeepsUpWithEveryWriter)
{
    goodFile();
    recording::Recorder recorder(file.string());
    recorder.start();
    const auto read = [&recorder] {
        std::promise<std::shared_ptr<const stats::Digest>> got;
        auto later = got.get_future();
        recorder.read([&got](recording::Snapshot s) { got.set_value(s.digest); });
        return later.get();
    };
    ASSERT_EQ(read()->size(), 1u);
    record::GameRecord open = sample(100, {250});
    open.end.reset();
    recorder.save(1, open);
    EXPECT_EQ(read()->size(), 1u) << "a game still being played is not listed";
    recorder.save(1, sample(700, {250, 260}));
    auto games = read();
    ASSERT_EQ(games->size(), 2u);
    EXPECT_EQ(games->last()->score, 700);
    recorder.save(1, sample(700, {250, 255})); // a time that came after the end
    games = read();
    ASSERT_EQ(games->size(), 2u);
    EXPECT_EQ(games->last()->hits[1], 255);
    EXPECT_EQ(games->totals().hits, 5) << "the game written again counts once";
    {
        Store other; // another program, writing meanwhile
        other.open(file);
        ASSERT_TRUE(other.save(1, sample(900)));
    }
    games = read();
    ASSERT_EQ(games->size(), 3u);
    recorder.save(2, sample(1100));
    games = read();
    ASSERT_EQ(games->size(), 4u);
    EXPECT_EQ(games->last()->score, 1100);
    EXPECT_EQ(games->recent().size(), 4u);
    EXPECT_EQ(recorder.finish(std::chrono::seconds(10)), 0);
}

// A file that holds what the game never makes: a view where a table was
// (one that never ends a read among them), a trigger, a virtual table. It
// is read as no records file, never run: set aside when the game opens it,
// and `--records` says it cannot read it; the games its pages hold whole
// are taken into the fresh file.
TEST_F(StoreFile, WhatIsNoPlainTableIsAForeignFile)
{
    const char* changes[] = {
        "ALTER TABLE games RENAME TO kept; CREATE VIEW games AS SELECT * FROM kept",
        ("ALTER TABLE games RENAME TO kept; CREATE VIEW games AS WITH RECURSIVE r(n) AS "
         "(SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT kept.* FROM kept, r"),
        "CREATE TRIGGER again AFTER INSERT ON games BEGIN DELETE FROM games; END",
        "CREATE VIRTUAL TABLE notes USING fts5(text)",
    };
    for (const char* change : changes) {
        SCOPED_TRACE(change);
        fs::remove_all(folder);
        fs::create_directories(folder);
        goodFile();
        sql(file, change);
        {
            Store r;
            r.openToRead(file);
            ASSERT_TRUE(r.status().problem);
            EXPECT_EQ(r.status().problem->kind, Problem::Kind::CannotRead);
        }
        Store s;
        s.open(file);
        ASSERT_TRUE(s.writable());
        ASSERT_TRUE(s.status().problem);
        EXPECT_EQ(s.status().problem->kind, Problem::Kind::SetAside);
        EXPECT_EQ(asides().size(), 1u);
        // The game its pages still hold is read off them, proven by its
        // check value: nothing of the file's own is run to read it.
        EXPECT_EQ(s.games().size(), 1u);
        EXPECT_EQ(s.status().problem->saved, 1);
    }
}

// A FIFO or a device at the name is opened by nothing: reading says it
// cannot, at once; the game sets it aside and begins a file in its place.
TEST_F(StoreFile, AFifoAtTheNameHoldsNothingUp)
{
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    {
        Store r;
        r.openToRead(file);
        ASSERT_TRUE(r.status().problem);
        EXPECT_EQ(r.status().problem->kind, Problem::Kind::CannotOpen);
    }
    Store s;
    s.open(file);
    EXPECT_TRUE(s.writable());
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(asides().size(), 1u);
}

// A records file kept elsewhere through a symbolic link (a data folder on
// another disk, another file system): it is the player's file. Its games are
// written there and read back, the seal and a damaged copy lie beside it,
// and the link stays a link that leads to it.
TEST_F(StoreFile, AFileBehindALinkIsThePlayersFile)
{
    std::vector<fs::path> places = {folder / "elsewhere"};
    struct stat here{}, shm{};
    if (stat(folder.c_str(), &here) == 0 && stat("/dev/shm", &shm) == 0 && shm.st_dev != here.st_dev)
        places.push_back(fs::path("/dev/shm") / ("luokapo-link-" + std::to_string(::getpid())));
    for (const fs::path& place : places) {
        SCOPED_TRACE(place.string());
        fs::remove_all(place);
        fs::create_directories(place);
        fs::remove(file);
        const fs::path target = place / "records.sqlite";
        fs::create_symlink(target, file);
        {
            Store s;
            s.open(file);
            ASSERT_TRUE(s.writable());
            EXPECT_FALSE(s.status().problem);
            ASSERT_TRUE(s.save(1, sample(300)));
            ASSERT_TRUE(s.save(2, sample(400)));
            s.close();
        }
        EXPECT_TRUE(fs::is_symlink(file));
        EXPECT_TRUE(fs::is_regular_file(target));
        EXPECT_TRUE(fs::exists(target.string() + ".closed")) << "sealed beside the file it leads to";
        {
            Store s;
            s.open(file);
            EXPECT_FALSE(s.status().problem);
            EXPECT_EQ(s.games().size(), 2u);
        }
        // Damaged where it lies: set aside beside it, a fresh file there.
        {
            std::ofstream bent(target, std::ios::binary | std::ios::trunc);
            bent << std::string(4096, 'x');
        }
        fs::remove(target.string() + ".closed");
        {
            Store s;
            s.open(file);
            ASSERT_TRUE(s.writable());
            ASSERT_TRUE(s.status().problem);
            EXPECT_EQ(s.status().problem->kind, Problem::Kind::SetAside);
            EXPECT_EQ(fs::path(s.status().problem->where).parent_path(), place);
        }
        EXPECT_TRUE(fs::is_symlink(file)) << "the link is never replaced with a file";
        EXPECT_EQ(fs::read_symlink(file), target);
        fs::remove_all(place);
    }
}

// Every game the store reads, with its course.
// A file whose pages are damaged gives the fresh file made in its place
// every game it still holds whole, in order, each as it was kept and none
// other: a damaged page of games costs the games on it; one of courses, only
// those courses (their games stay, told as kept with a damaged course). The
// damaged file stays aside byte for byte.
TEST_F(StoreFile, ADamagedFileGivesTheFreshOneEveryGameItStillHoldsWhole)
{
    constexpr int kGames = 400;
    std::vector<record::GameRecord> played;
    {
        Store s;
        s.open(file);
        for (int i = 1; i <= kGames; ++i) {
            record::GameRecord g = madeup::madeUpGame(static_cast<unsigned>(i), i % 7 ? 0 : 300);
            g.began += 100 * i;
            ASSERT_TRUE(s.save(static_cast<std::uint64_t>(i), g));
            played.push_back(g);
        }
        s.close();
    }
    const std::string whole = bytesOf(file);
    for (const char* table : {"games", "courses"}) {
        SCOPED_TRACE(table);
        fs::remove_all(folder);
        fs::create_directories(folder);
        {
            std::ofstream out(file, std::ios::binary);
            out << whole;
        }
        // A leaf page of the table in the middle, written over.
        std::int64_t page = 0, rows = 0, size = 0;
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
            sqlite3_stmt* q = nullptr;
            const std::string sql = std::string("SELECT pageno, ncell, pgsize FROM dbstat WHERE name = '") + table
                + "' AND pagetype = 'leaf' ORDER BY pageno";
            ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &q, nullptr), SQLITE_OK);
            std::vector<std::array<std::int64_t, 3>> leaves;
            while (sqlite3_step(q) == SQLITE_ROW)
                leaves.push_back({sqlite3_column_int64(q, 0), sqlite3_column_int64(q, 1), sqlite3_column_int64(q, 2)});
            sqlite3_finalize(q);
            sqlite3_close(db);
            ASSERT_GT(leaves.size(), 4u);
            std::tie(page, rows, size) = std::tuple(leaves[leaves.size() / 2][0], leaves[leaves.size() / 2][1],
                                                    leaves[leaves.size() / 2][2]);
        }
        {
            std::fstream bend(file, std::ios::binary | std::ios::in | std::ios::out);
            bend.seekp((page - 1) * size + 100);
            bend << std::string(static_cast<std::size_t>(size - 200), '\x55');
        }
        const std::string damaged = bytesOf(file);

        Store s;
        s.open(file);
        ASSERT_TRUE(s.writable());
        ASSERT_TRUE(s.status().problem);
        const Problem& p = *s.status().problem;
        ASSERT_EQ(p.kind, Problem::Kind::SetAside);
        ASSERT_EQ(asides().size(), 1u);
        EXPECT_EQ(bytesOf(asides()[0]), damaged) << "the damaged file is kept as it was found";
        const bool games = std::string(table) == "games";
        // The rows of the page written over are lost, but for those whose
        // bytes lay in what was left of it whole.
        EXPECT_GE(p.saved, games ? kGames - rows : kGames);
        EXPECT_LT(p.saved, games ? kGames : kGames + 1);
        EXPECT_EQ(p.saved + p.lost, kGames);

        const std::vector<record::GameRecord> kept = withCourses(s);
        ASSERT_EQ(static_cast<std::int64_t>(kept.size()), p.saved);
        std::size_t at = 0, damagedCourses = 0;
        for (const record::GameRecord& g : kept) {
            while (at < played.size() && (played[at].began != g.began))
                ++at;
            ASSERT_LT(at, played.size()) << "a game saved that was not played, or out of order";
            record::GameRecord was = played[at];
            // A course on the damaged page is gone: told as damaged, or
            // not found at all.
            if (g.courseDamaged || g.events.empty()) {
                ++damagedCourses;
                was.events.clear();
                was.courseDamaged = g.courseDamaged;
            }
            for (record::Event& e : was.events)
                e = record::kept(e); // as the course keeps each kind
            EXPECT_EQ(g, was) << "game " << at + 1;
        }
        if (games)
            EXPECT_EQ(damagedCourses, 0u);
        else
            EXPECT_GT(damagedCourses, 0u) << "a damaged page of courses costs its courses";
    }
}

// The pages of a table's tree in the file at `path`: (page, kind) of
// SQLite's own account of them.
std::vector<std::pair<std::int64_t, std::string>> pagesOf(const fs::path& path, const char* table)
{
    std::vector<std::pair<std::int64_t, std::string>> pages;
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        const std::string sql = std::string("SELECT pageno, pagetype FROM dbstat WHERE name = '") + table + "' ORDER BY pageno";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &q, nullptr) == SQLITE_OK)
            while (sqlite3_step(q) == SQLITE_ROW)
                pages.emplace_back(sqlite3_column_int64(q, 0), reinterpret_cast<const char*>(sqlite3_column_text(q, 1)));
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return pages;
}

void zeroPage(const fs::path& path, std::int64_t page)
{
    std::fstream bend(path, std::ios::binary | std::ios::in | std::ios::out);
    bend.seekp((page - 1) * 4096);
    bend << std::string(4096, '\0');
}

// What SQLite can no longer reach is read off the pages: every game below a
// damaged page high in the table's tree, and games that were only in the
// file's log when it was set aside. Each as it was played, and none other.
TEST_F(StoreFile, GamesTheTablesCannotReachAreReadOffThePages)
{
    constexpr int kGames = 300;
    std::vector<record::GameRecord> played;
    for (int i = 1; i <= kGames + 20; ++i) {
        record::GameRecord g = madeup::madeUpGame(static_cast<unsigned>(i), i % 7 ? 0 : 300);
        g.began += 100 * i;
        played.push_back(g);
    }
    const auto asPlayed = [&played](const Store& s, std::size_t expected) {
        const std::vector<record::GameRecord> kept = withCourses(s);
        ASSERT_EQ(kept.size(), expected);
        for (std::size_t i = 0; i < kept.size(); ++i) {
            record::GameRecord was = played[i];
            for (record::Event& e : was.events)
                e = record::kept(e);
            EXPECT_EQ(kept[i], was) << "game " << i + 1;
        }
    };
    {
        SCOPED_TRACE("the root of the games' tree written over");
        {
            Store s;
            s.open(file);
            for (int i = 0; i < kGames; ++i)
                ASSERT_TRUE(s.save(static_cast<std::uint64_t>(i + 1), played[static_cast<std::size_t>(i)]));
            s.close();
        }
        const auto pages = pagesOf(file, "games");
        ASSERT_FALSE(pages.empty());
        ASSERT_EQ(pages.front().second, "internal") << "a tree of more than one page";
        zeroPage(file, pages.front().first);
        Store s;
        s.open(file);
        ASSERT_TRUE(s.writable());
        ASSERT_TRUE(s.status().problem);
        EXPECT_EQ(s.status().problem->saved, kGames);
        EXPECT_EQ(s.status().problem->lost, 0);
        asPlayed(s, kGames);
    }
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        SCOPED_TRACE("the last games in the log, a page of the file written over");
        const fs::path other = folder / "other.sqlite";
        {
            Store s;
            s.open(file);
            for (int i = 0; i < kGames; ++i)
                ASSERT_TRUE(s.save(static_cast<std::uint64_t>(i + 1), played[static_cast<std::size_t>(i)]));
            s.close();
            Store o;
            o.open(other.string());
            for (int i = kGames; i < kGames + 20; ++i)
                ASSERT_TRUE(o.save(static_cast<std::uint64_t>(i + 1), played[static_cast<std::size_t>(i)]));
            o.close();
        }
        // The first leaf of games, which the log will not write again (read
        // now: a connection closing last would copy the log into the file).
        const auto pages = pagesOf(file, "games");
        const auto leaf = std::find_if(pages.begin(), pages.end(), [](const auto& p) { return p.second == "leaf"; });
        ASSERT_NE(leaf, pages.end());
        {
            // The last twenty written and the power gone before they reached
            // the file itself: in its log only.
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            const std::string sql = "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; ATTACH '" + other.string()
                + "' AS o; BEGIN; INSERT INTO games SELECT id + 300, began, ended, end_kind, score, highest, ticks, level, "
                  "rings, missed, owner_pid, owner_start, onset, press, carried, hit_list, sum, trial_balls, trial_rings, program, display "
                  "FROM o.games; "
                  "INSERT INTO courses SELECT game_id + 300, course FROM o.courses; COMMIT; DETACH o;";
            ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
            sqlite3_close(db);
            ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u) << "the last games are in the log";
            fs::remove(file.string() + ".closed");
        }
        zeroPage(file, leaf->first);
        const std::string damaged = bytesOf(file), log = bytesOf(file.string() + "-wal");
        Store s;
        s.open(file);
        ASSERT_EQ(asides().size(), 1u);
        EXPECT_TRUE(bytesOf(asides()[0]) == damaged) << "the damaged file is kept as it was found";
        EXPECT_TRUE(bytesOf(asides()[0].string() + "-wal") == log) << "and its log";
        ASSERT_TRUE(s.writable());
        ASSERT_TRUE(s.status().problem);
        const std::int64_t saved = s.status().problem->saved;
        EXPECT_GT(saved, kGames / 2);
        EXPECT_EQ(saved + s.status().problem->lost, kGames + 20);
        const std::vector<record::GameRecord> kept = withCourses(s);
        ASSERT_EQ(static_cast<std::int64_t>(kept.size()), saved);
        std::size_t at = 0;
        for (const record::GameRecord& g : kept) {
            while (at < played.size() && played[at].began != g.began)
                ++at;
            ASSERT_LT(at, played.size()) << "a game saved that was not played, or out of order";
            record::GameRecord was = played[at];
            for (record::Event& e : was.events)
                e = record::kept(e);
            EXPECT_EQ(g, was) << "game " << at + 1;
        }
        EXPECT_EQ(kept.back().began, played.back().began) << "the games only in the log are taken";
        EXPECT_EQ(kept[kept.size() - 20].began, played[kGames].began);
    }
}

// At the program's end a read of the history stops at once, as one that
// could not be read to its end; until then it reads every game.
TEST_F(StoreFile, AReadStopsWhenTheProgramEnds)
{
    goodFile();
    // 4 000 games: the one written, copied forward.
    sql(file, "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 3999) "
              "INSERT INTO games (began, ended, end_kind, score, highest, ticks, level, rings, missed, onset, press, "
              "carried, hit_list, sum, trial_balls, trial_rings, program, display, owner_pid, owner_start) SELECT began, ended, "
              "end_kind, score, highest, ticks, level, rings, missed, onset, press, carried, hit_list, sum, trial_balls, "
              "trial_rings, program, display, "
              "owner_pid, owner_start FROM games, n");
    std::atomic<bool> ending{false};
    Store r;
    r.stopReadingWhen(&ending);
    r.openToRead(file);
    ASSERT_FALSE(r.status().problem);
    std::size_t read = 0;
    const auto count = [&read](record::GameRecord&) {
        ++read;
        return true;
    };
    EXPECT_TRUE(r.eachGame(count));
    EXPECT_EQ(read, 4000u);
    ending = true;
    read = 0;
    EXPECT_FALSE(r.eachGame(count));
    EXPECT_LT(read, 4000u);
}

} // namespace
} // namespace luokapo::store
