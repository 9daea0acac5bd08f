// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The records file after the machine stops mid-write. A series of games is
// recorded through a file system that logs every create, write, truncate,
// sync and delete; from the log, the states a power cut can leave are made
// (at every point: the files as synced, plus the writes not yet synced lost,
// landed, reordered or torn at 512-byte sectors) and each is opened with the
// game's own store. Every state must open; every game whose end was synced
// must be there, whole; no game may read as ended that had not ended, and
// every game's score must add up.
//
// LUOKAPO_CRASH_DRAWS sets how many drawn states are tried at each point
// (`make soak` tries many more); the seed is fixed.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "logged_vfs.h"
#include "record/events.h"
#include "record/gamerecord.h"
#include "recording/recorder.h"
#include "store/store.h"

namespace luokapo::store {
namespace {

namespace fs = std::filesystem;
using test::DiskOp;
using test::Files;

struct Ended {
    std::size_t began; // the log's length when its ending write began
    std::size_t done; // and when it returned
    record::GameRecord record;
};

// A game as the session writes it: its row while it runs, then its end.
record::GameRecord gameOf(int n, int hits, bool ended)
{
    record::GameRecord g;
    g.began = 1797200000 + n * 100;
    g.ended = g.began + 30 + hits;
    g.carried = n % 3 == 0 ? 300 : 0;
    g.rings = hits / 5;
    g.missed = hits / 4;
    for (int i = 0; i < hits; ++i) {
        g.hits.emplace_back(200 + (n * 37 + i * 11) % 300);
        g.cells.emplace_back(1 + (n + i) % 9);
    }
    g.score = g.carried + 100 * hits - 300 * g.rings;
    g.highest = std::max(g.score, g.carried);
    g.ticks = hits + g.missed + g.rings;
    g.level = g.ticks / 2;
    if (ended)
        g.end = n % 4 == 3 ? record::End::GameOver : record::End::TimeUp;
    return g;
}

Files filesIn(const fs::path& folder)
{
    Files files;
    for (const auto& e : fs::directory_iterator(folder)) {
        std::ifstream in(e.path(), std::ios::binary);
        files[e.path().filename().string()] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    return files;
}

void putFiles(const fs::path& folder, const Files& files)
{
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& [name, bytes] : files)
        std::ofstream(folder / name, std::ios::binary) << bytes;
}

class CrashStates : public ::testing::Test {
protected:
    CrashStates()
    {
        root = fs::temp_directory_path() / ("luokapo-crash-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "played");
    }
    ~CrashStates() override { fs::remove_all(root); }

    // What a state shows, held against what had been written by then; empty
    // when it holds.
    std::string check(const Files& state, std::size_t cut) const
    {
        const fs::path folder = root / "state";
        putFiles(folder, state);
        Store store;
        std::string diagnostics;
        store.open((folder / "records.sqlite").string(), &diagnostics);
        std::ostringstream why;
        if (store.status().state != StoreStatus::State::Ok || !store.status().setAside.empty())
            why << "did not open as it was: " << diagnostics << "; ";
        const auto games = store.games();
        for (const Ended& e : ended) {
            if (e.done > cut)
                continue;
            const auto it = std::find_if(games.begin(), games.end(), [&](const record::GameRecord& g) { return g.began == e.record.began; });
            if (it == games.end())
                why << "the game begun at " << e.record.began << " ended before the cut and is gone; ";
            else if (!(*it == e.record))
                why << "the game begun at " << e.record.began << " is not whole; ";
        }
        for (const record::GameRecord& g : games) {
            if (g.score != g.carried + 100 * static_cast<int>(g.hits.size()) - 300 * g.rings)
                why << "the game begun at " << g.began << " does not add up; ";
            if (g.hits.size() != g.cells.size())
                why << "the game begun at " << g.began << " has " << g.hits.size() << " hits and " << g.cells.size() << " cells; ";
            if (!g.end || *g.end == record::End::Interrupted)
                continue;
            const auto e = std::find_if(ended.begin(), ended.end(), [&](const Ended& x) { return x.record.began == g.began; });
            if (e == ended.end() || e->began >= cut)
                why << "the game begun at " << g.began << " reads as ended before it ended; ";
            else if (!(g == e->record))
                why << "the ended game begun at " << g.began << " is not the one written; ";
        }
        return why.str();
    }

    fs::path root;
    std::vector<Ended> ended;
};

TEST_F(CrashStates, EveryStateAPowerCutCanLeaveOpensWithEverySyncedGameWhole)
{
    const fs::path played = root / "played";
    const std::string file = (played / "records.sqlite").string();
    { // the file as the first start makes it
        Store first;
        first.open(file);
        ASSERT_EQ(first.status().state, StoreStatus::State::Ok);
        first.close();
    }
    const Files synced = filesIn(played);

    std::vector<DiskOp> log;
    {
        test::LoggedVfs disk(played.string());
        Store store;
        store.open(file);
        ASSERT_EQ(store.status().state, StoreStatus::State::Ok);
        for (int n = 0; n < 8; ++n) {
            const int hits = 3 + n * 2;
            for (int h = 1; h <= hits; h += 3)
                ASSERT_TRUE(store.save(n + 1, gameOf(n, h, false)));
            const record::GameRecord last = gameOf(n, hits, true);
            const std::size_t began = disk.size();
            ASSERT_TRUE(store.save(n + 1, last));
            ended.push_back({began, disk.size(), last});
        }
        // The last game is still running when the program ends.
        ASSERT_TRUE(store.save(99, gameOf(9, 4, false)));
        store.close();
        log = disk.log();
    }
    std::size_t syncs = 0;
    for (const DiskOp& op : log)
        syncs += op.kind == DiskOp::Kind::Sync;
    EXPECT_GE(syncs, ended.size()) << "the ends of games were not synced";

    const char* env = std::getenv("LUOKAPO_CRASH_DRAWS");
    const int draws = env ? std::atoi(env) : 3;
    std::mt19937 draw(20261214);
    std::size_t tried = 0, failed = 0;
    double possible = 0;
    for (std::size_t cut = 0; cut <= log.size(); ++cut) {
        // Every point before a sync and the end in full; between them, one
        // write in four.
        const bool atSync = cut == log.size() || log[cut].kind == DiskOp::Kind::Sync;
        if (!atSync && cut % 4 != 0)
            continue;
        possible += std::pow(3.0, static_cast<double>(test::unsyncedSectors(log, cut)));
        for (int k = 0; k <= draws; ++k) {
            const Files state = test::crashState(synced, log, cut, k == 0 ? nullptr : &draw);
            ++tried;
            const std::string why = check(state, cut);
            if (!why.empty() && ++failed <= 5)
                ADD_FAILURE() << "cut before op " << cut << " of " << log.size() << ", draw " << k << ": " << why;
        }
    }
    std::cout << "crash states: " << log.size() << " ops logged (" << syncs << " syncs), " << tried
              << " states tried of about 10^" << static_cast<int>(std::log10(possible)) << " possible, "
              << (tried - failed) << " held\n";
    EXPECT_EQ(failed, 0u);
}

// The file's whole life under the log, from an empty folder: the first
// start makes the file and links it into place; games are played; the file
// is then damaged (its first pages overwritten), and the next start sets it
// aside by the game's own rename and links a fresh file into place; games
// with their courses follow, enough of them for the log to be checkpointed
// into the file on its own and to start again from its beginning, and a
// game whose program died while it ran. Every state a power cut can leave
// opens with every game whose end was synced, whole, course and all (those
// of the damaged file aside once it was damaged), the dead program's game
// read as interrupted, nothing set aside but the damaged file.
TEST_F(CrashStates, TheFilesWholeLifeFromAnEmptyFolder)
{
    const fs::path played = root / "played";
    const std::string file = (played / "records.sqlite").string();
    const Files synced; // nothing yet

    // A process that has ended: the owner of a game that never ended.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);

    const auto withCourse = [](record::GameRecord g) {
        g.events = {record::Event::beginning(record::Event::Began::Start)};
        for (std::size_t i = 0; i < g.hits.size(); ++i) {
            record::Event tick = record::Event::of(record::Event::Kind::Tick);
            tick.atMs = static_cast<int>(i) * 900 + 700;
            tick.cell = g.cells[i].value_or(1) - 1;
            tick.ball = true;
            tick.draw1 = 0.75f;
            tick.draw2 = (static_cast<float>(tick.cell) + 0.5f) / 9.0f;
            tick.interval = 900;
            g.events.push_back(tick);
        }
        if (g.end)
            g.events.push_back(record::Event::ended(record::End::TimeUp));
        return g;
    };

    std::vector<DiskOp> log;
    std::size_t firstPlaced = 0, damaged = 0, placed = 0, orphaned = 0;
    std::size_t firstLife = 0; // the games of the file that was damaged
    record::GameRecord orphan;
    {
        test::LoggedVfs disk(played.string());
        {
            Store first;
            first.open(file);
            ASSERT_EQ(first.status().state, StoreStatus::State::Ok);
            firstPlaced = disk.size();
            for (int n = 200; n < 203; ++n) {
                ASSERT_TRUE(first.save(n, withCourse(gameOf(n, 2, false))));
                const record::GameRecord last = withCourse(gameOf(n, 4, true));
                const std::size_t began = disk.size();
                ASSERT_TRUE(first.save(n, last));
                ended.push_back({began, disk.size(), last});
            }
            first.close();
        }
        firstLife = ended.size();
        // The damage, on the disk as the log has it.
        damaged = disk.size();
        const std::string garbage(8192, 'x');
        {
            std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
            f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
        }
        disk.record({DiskOp::Kind::Write, "records.sqlite", 0, garbage});
        disk.record({DiskOp::Kind::Sync, "records.sqlite", 0, {}});

        Store store;
        store.open(file);
        ASSERT_EQ(store.status().state, StoreStatus::State::Ok);
        ASSERT_EQ(store.status().setAside.size(), 1u);
        placed = disk.size();

        // The dead program's game, as it last wrote it.
        orphan = withCourse(gameOf(700, 5, false));
        ASSERT_TRUE(store.save(1000, orphan));
        {
            sqlite3* other = nullptr;
            ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
            const std::string owned = "UPDATE games SET owner_pid = " + std::to_string(child)
                + " WHERE began = " + std::to_string(orphan.began);
            ASSERT_EQ(sqlite3_exec(other, owned.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(other);
        }
        orphaned = disk.size();

        for (int n = 0; n < 120; ++n) {
            const int hits = 4 + n % 9;
            for (int h = 1; h < hits; h += 2)
                ASSERT_TRUE(store.save(n + 1, withCourse(gameOf(n, h, false))));
            const record::GameRecord last = withCourse(gameOf(n, hits, true));
            const std::size_t began = disk.size();
            ASSERT_TRUE(store.save(n + 1, last));
            ended.push_back({began, disk.size(), last});
        }
        ASSERT_TRUE(store.save(2000, withCourse(gameOf(900, 4, false)))); // still running at the end
        store.close();
        log = disk.log();
    }
    orphan.end = record::End::Interrupted;

    // The life it was meant to be: set aside by a rename, a fresh file linked
    // into place, the log checkpointed on its own and begun again.
    const auto count = [&](DiskOp::Kind kind, const std::string& name, std::size_t from = 0) {
        return std::count_if(log.begin() + static_cast<std::ptrdiff_t>(from), log.end(),
                             [&](const DiskOp& op) { return op.kind == kind && op.file == name; });
    };
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const DiskOp& op) {
                  return op.kind == DiskOp::Kind::Rename && op.file == "records.sqlite";
              }), 1) << "the damaged file was not set aside by a rename";
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const DiskOp& op) {
                  return op.kind == DiskOp::Kind::Link && op.bytes == "records.sqlite";
              }), 2) << "the first file and the fresh one were not linked into place";
    std::size_t closing = log.size();
    while (closing > 0 && !(log[closing - 1].kind == DiskOp::Kind::Write && log[closing - 1].file == "records.sqlite-wal"))
        --closing; // the close's own checkpoint comes after the last write to the log
    EXPECT_GT(std::count_if(log.begin() + static_cast<std::ptrdiff_t>(placed), log.begin() + static_cast<std::ptrdiff_t>(closing),
                            [](const DiskOp& op) { return op.kind == DiskOp::Kind::Write && op.file == "records.sqlite"; }),
              0) << "the log was never checkpointed on its own";
    bool restarted = false;
    std::int64_t furthest = 0;
    for (std::size_t i = placed; i < closing; ++i)
        if (log[i].kind == DiskOp::Kind::Write && log[i].file == "records.sqlite-wal") {
            restarted = restarted || (furthest > 1'000'000 && log[i].offset < 4096);
            furthest = std::max(furthest, log[i].offset);
        }
    EXPECT_TRUE(restarted) << "the log never began again from its start";
    EXPECT_GT(count(DiskOp::Kind::Sync, "records.sqlite-wal", placed), 40);

    const char* env = std::getenv("LUOKAPO_CRASH_DRAWS");
    const int draws = env ? std::atoi(env) : 1;
    std::mt19937 draw(20261215);
    std::size_t tried = 0, failed = 0;
    for (std::size_t cut = 0; cut <= log.size(); ++cut) {
        const bool atSync = cut == log.size() || log[cut].kind == DiskOp::Kind::Sync
            || log[cut].kind == DiskOp::Kind::Link || log[cut].kind == DiskOp::Kind::Rename;
        if (!atSync && cut % 16 != 0)
            continue;
        for (int k = 0; k <= draws; ++k) {
            const Files state = test::crashState(synced, log, cut, k == 0 ? nullptr : &draw);
            ++tried;
            std::ostringstream why;
            const fs::path folder = root / "state";
            putFiles(folder, state);
            std::size_t asides = 0;
            for (const auto& [name, bytes] : state)
                asides += name.find(".damaged-") != std::string::npos && !name.ends_with("-wal");
            Store store;
            store.open((folder / "records.sqlite").string());
            if (store.status().state != StoreStatus::State::Ok)
                why << "did not open: " << diagnostic(store.status()) << "; ";
            const bool mayBeDamaged = cut > damaged && cut < placed;
            if (cut >= firstPlaced && !mayBeDamaged && store.status().setAside.size() != asides)
                why << "set aside " << store.status().setAside.size() - asides << " more; ";
            const auto games = store.games();
            for (std::size_t i = 0; i < ended.size(); ++i) {
                const Ended& e = ended[i];
                if (e.done > cut || (i < firstLife && cut > damaged))
                    continue;
                const auto it = std::find_if(games.begin(), games.end(), [&](const record::GameRecord& g) { return g.began == e.record.began; });
                record::GameRecord listed = e.record;
                listed.events.clear();
                if (it == games.end())
                    why << "the game begun at " << e.record.began << " ended before the cut and is gone; ";
                else if (!(*it == listed) || store.events(it->id.value) != e.record.events)
                    why << "the game begun at " << e.record.began << " is not whole; ";
            }
            if (cut >= orphaned) {
                const auto it = std::find_if(games.begin(), games.end(), [&](const record::GameRecord& g) { return g.began == orphan.began; });
                record::GameRecord listed = orphan;
                listed.events.clear();
                if (it == games.end() || !(*it == listed))
                    why << "the dead program's game is not there as interrupted; ";
            }
            for (const record::GameRecord& g : games)
                if (!addsUp(g))
                    why << "the game begun at " << g.began << " does not add up; ";
            if (!why.str().empty() && ++failed <= 5)
                ADD_FAILURE() << "cut before op " << cut << " of " << log.size() << ", draw " << k << ": " << why.str();
        }
    }
    std::cout << "crash states over the file's life: " << log.size() << " ops logged, " << tried << " states tried, "
              << (tried - failed) << " held\n";
    EXPECT_EQ(failed, 0u);
}

// A game still running, its clock stopped so that nothing more is written:
// its writes reach the disk within the recorder's interval, so a power cut
// after it leaves the game in the file as last written.
TEST_F(CrashStates, ARunningGamesWritesReachTheDiskWithinTheInterval)
{
    const fs::path played = root / "played";
    const std::string file = (played / "records.sqlite").string();
    {
        Store first;
        first.open(file);
        ASSERT_EQ(first.status().state, StoreStatus::State::Ok);
        first.close();
    }
    const Files synced = filesIn(played);
    test::LoggedVfs disk(played.string());
    recording::Recorder recorder(file, std::chrono::milliseconds(200));
    recorder.start();
    const record::GameRecord running = gameOf(1, 7, false);
    recorder.save(1, running);
    ASSERT_TRUE(recorder.flush(std::chrono::seconds(10)));
    // Nothing more is handed in; the sync comes on its own.
    const auto lastWrite = [&] {
        const auto log = disk.log();
        std::size_t last = 0;
        for (std::size_t i = 0; i < log.size(); ++i)
            if (log[i].kind == DiskOp::Kind::Write)
                last = i;
        return std::pair{log, last};
    };
    std::vector<DiskOp> log;
    for (int waited = 0; waited < 200; ++waited) {
        auto [now, last] = lastWrite();
        const bool syncedSince = std::any_of(now.begin() + static_cast<std::ptrdiff_t>(last), now.end(),
                                             [](const DiskOp& op) { return op.kind == DiskOp::Kind::Sync; });
        if (syncedSince) {
            log = std::move(now);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_FALSE(log.empty()) << "the running game's writes were never synced";
    // The power goes now: only what was synced is there.
    const fs::path folder = root / "state";
    putFiles(folder, test::crashState(synced, log, log.size(), nullptr));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "records.sqlite").string().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT score, length(hit_list) FROM games WHERE began = ?", -1, &q, nullptr), SQLITE_OK);
    sqlite3_bind_int64(q, 1, running.began);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW) << "the running game is not in the synced file";
    EXPECT_EQ(sqlite3_column_int(q, 0), running.score);
    EXPECT_GT(sqlite3_column_int(q, 1), 0);
    sqlite3_finalize(q);
    sqlite3_close(db);
    recorder.finish(std::chrono::seconds(10));
}

} // namespace
} // namespace luokapo::store
