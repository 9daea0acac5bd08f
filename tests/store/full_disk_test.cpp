// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The disk fills up at each write of the records file in turn: during a
// game and at its end. The write that fails says so, in Chinese for the
// records window and in one line for standard error; the games written
// before stay whole; and once there is room again the games that follow are
// written. The full disk is made through SQLite's own hook on its system
// calls, which fails the chosen write with ENOSPC or EDQUOT as the kernel
// would.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>

#include "recording/recorder.h"
#include "recordsview/problemwords.h"
#include "store/store.h"

namespace luokapo::store {
namespace {

namespace fs = std::filesystem;

// The disk: counts the writes to files in `folder`, and fails from the
// `fullAt`-th on (1-based; 0: never) for as long as `full` holds.
struct Disk {
    std::string folder;
    int writes = 0;
    int fullAt = 0;
    bool full = false;
    int error = ENOSPC;
} disk;

using Pwrite64 = ssize_t (*)(int, const void*, size_t, off_t);
using Write = ssize_t (*)(int, const void*, size_t);
Pwrite64 realPwrite64 = nullptr;
Write realWrite = nullptr;

bool ours(int fd)
{
    char link[64];
    char path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return false;
    path[n] = '\0';
    return std::strncmp(path, disk.folder.c_str(), disk.folder.size()) == 0;
}

bool refuse(int fd)
{
    if (!ours(fd))
        return false;
    ++disk.writes;
    if (disk.fullAt > 0 && disk.writes == disk.fullAt)
        disk.full = true;
    if (!disk.full)
        return false;
    errno = disk.error;
    return true;
}

ssize_t fullPwrite64(int fd, const void* b, size_t n, off_t at)
{
    return refuse(fd) ? -1 : realPwrite64(fd, b, n, at);
}
ssize_t fullWrite(int fd, const void* b, size_t n)
{
    return refuse(fd) ? -1 : realWrite(fd, b, n);
}

record::GameRecord game(int n, int hits, bool ended)
{
    record::GameRecord g;
    g.began = 1797300000 + n;
    g.ended = g.began + 40;
    for (int i = 0; i < hits; ++i) {
        g.hits.emplace_back(250 + i);
        g.cells.emplace_back(1 + i % 9);
    }
    g.score = 100 * hits;
    g.highest = g.score;
    g.ticks = hits;
    if (ended)
        g.end = record::End::TimeUp;
    return g;
}

class FullDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("luokapo-full-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        sqlite3_initialize();
        unix = sqlite3_vfs_find("unix");
        ASSERT_NE(unix, nullptr);
        realPwrite64 = reinterpret_cast<Pwrite64>(unix->xGetSystemCall(unix, "pwrite64"));
        realWrite = reinterpret_cast<Write>(unix->xGetSystemCall(unix, "write"));
        ASSERT_TRUE(realPwrite64 && realWrite);
        unix->xSetSystemCall(unix, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(fullPwrite64));
        unix->xSetSystemCall(unix, "write", reinterpret_cast<sqlite3_syscall_ptr>(fullWrite));
    }
    void TearDown() override
    {
        unix->xSetSystemCall(unix, nullptr, nullptr); // every call back to the real one
        fs::remove_all(folder);
    }

    // Three games, each saved three times while it runs and once at its
    // end, the disk full from write `fullAt` and room again before the
    // third; what the store said along the way.
    void play(int fullAt, int error)
    {
        fs::remove_all(folder);
        fs::create_directories(folder);
        disk = {folder.string(), 0, 0, false, error};
        const std::string file = (folder / "records.sqlite").string();
        {
            Store first; // the file as the first start makes it
            first.open(file);
            ASSERT_EQ(first.status().state, StoreStatus::State::Ok);
        }
        Store store;
        store.open(file);
        ASSERT_EQ(store.status().state, StoreStatus::State::Ok);
        // The writes of the games themselves, from here on.
        disk.writes = 0;
        disk.fullAt = fullAt;
        for (int n = 0; n < 3; ++n) {
            if (n == 2)
                disk.full = false, disk.fullAt = 0; // room again
            for (int h = 1; h <= 4; ++h) {
                const bool ends = h == 4;
                const bool saved = store.save(n + 1, game(n, h * 2, ends));
                if (!saved) {
                    ++failures;
                    const auto& problem = store.status().problem;
                    EXPECT_TRUE(problem && problem->whileWriting) << "a failed write is not told";
                    if (problem) {
                        told = recordsview::chinese(*problem);
                        line = diagnostic(store.status());
                    }
                }
                if (saved && ends)
                    endedWhole.push_back(game(n, h * 2, true));
            }
        }
        EXPECT_FALSE(store.status().problem) << "still told of a full disk once there is room";
        games = store.games();
    }

    fs::path folder;
    sqlite3_vfs* unix = nullptr;
    int failures = 0;
    std::string told, line;
    std::vector<record::GameRecord> endedWhole;
    std::vector<record::GameRecord> games;
};

TEST_F(FullDisk, AtEachWriteInTurnTheGamesBeforeStayAndThoseAfterAreWritten)
{
    struct Case {
        int error;
        const char* chinese;
        const char* english;
    };
    const Case cases[] = {{ENOSPC, "磁盘已满", "full"}, {EDQUOT, "超出了磁盘配额", "quota"}};
    for (const Case& c : cases) {
        // How many writes the three games make when the disk never fills.
        play(0, c.error);
        const int writes = disk.writes;
        ASSERT_GT(writes, 8);
        ASSERT_EQ(games.size(), 3u);
        for (int at = 1; at <= writes; ++at) {
            SCOPED_TRACE(std::string(c.english) + ", full from write " + std::to_string(at) + " of " + std::to_string(writes));
            failures = 0;
            told.clear();
            line.clear();
            endedWhole.clear();
            play(at, c.error);
            if (HasFatalFailure())
                return;
            // Every game whose end was written is there, whole, and the
            // third, played once there was room, among them.
            for (const record::GameRecord& g : endedWhole) {
                const auto it = std::find_if(games.begin(), games.end(), [&](const record::GameRecord& x) { return x.began == g.began; });
                ASSERT_NE(it, games.end()) << "a game written before the disk filled is gone";
                EXPECT_EQ(*it, g);
            }
            EXPECT_TRUE(std::any_of(games.begin(), games.end(), [](const record::GameRecord& g) { return g.began == 1797300002; }))
                << "the game after room came back was not written";
            for (const record::GameRecord& g : games)
                EXPECT_EQ(g.score, g.carried + 100 * static_cast<int>(g.hits.size()) - 300 * g.rings);
            if (failures > 0) {
                EXPECT_NE(told.find(c.chinese), std::string::npos) << told;
                EXPECT_NE(line.find(c.english), std::string::npos) << line;
                EXPECT_EQ(line.find('\n'), std::string::npos) << "one line";
            }
        }
    }
}

// Four games through the recorder, each saved as it runs and at its end;
// the disk fills at each write of the second game in turn and has room
// again once the third has begun. Every game reaches the file whole, in the
// order played; while one waits, the window is told so.
TEST_F(FullDisk, AGameWhoseWriteFailedWaitsAndIsWrittenOnceThereIsRoom)
{
    int gameTwoWrites = 0;
    for (int at = 0; at == 0 || at <= gameTwoWrites; ++at) {
        SCOPED_TRACE("full from the second game's write " + std::to_string(at));
        fs::remove_all(folder);
        fs::create_directories(folder);
        disk = {folder.string(), 0, 0, false, ENOSPC};
        const std::string file = (folder / "records.sqlite").string();
        int waitingSeen = 0;
        {
            recording::Recorder recorder(file);
            recorder.start();
            std::promise<void> opened;
            recorder.query([&opened](const Store&) { opened.set_value(); });
            opened.get_future().wait();
            ASSERT_EQ(recorder.status().state, StoreStatus::State::Ok);
            for (int n = 0; n < 4; ++n) {
                if (n == 1 && at > 0)
                    disk.fullAt = disk.writes + at;
                for (int h = 1; h <= 4; ++h) {
                    if (n == 2 && h == 2)
                        disk.full = false, disk.fullAt = 0; // room again, the third game under way
                    const int before = disk.writes;
                    recorder.save(n + 1, game(n, h * 2, h == 4));
                    ASSERT_TRUE(recorder.flush(std::chrono::seconds(10)));
                    if (n == 1 && at == 0)
                        gameTwoWrites += disk.writes - before;
                    waitingSeen = std::max(waitingSeen, recorder.status().waiting);
                }
            }
            EXPECT_EQ(recorder.status().waiting, 0) << "still waiting with room to write";
            EXPECT_EQ(recorder.finish(std::chrono::seconds(10)), 0);
        }
        if (at > 0) {
            EXPECT_GE(waitingSeen, 1) << "a failed write was not told as waiting";
        }
        Store store;
        store.open(file);
        const std::vector<record::GameRecord> games = store.games();
        ASSERT_EQ(games.size(), 4u);
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ(games[static_cast<std::size_t>(n)], game(n, 8, true)) << "game " << n + 1;
    }
    EXPECT_GT(gameTwoWrites, 4);
}

// The disk never has room again: the games that wait are told lost at the
// end, on standard error, each by when it began.
TEST_F(FullDisk, AGameStillWaitingAtTheEndIsToldLost)
{
    fs::remove_all(folder);
    fs::create_directories(folder);
    disk = {folder.string(), 0, 0, false, ENOSPC};
    const std::string file = (folder / "records.sqlite").string();
    recording::Recorder recorder(file);
    recorder.start();
    recorder.save(1, game(0, 4, true));
    ASSERT_TRUE(recorder.flush(std::chrono::seconds(10)));
    disk.full = true;
    recorder.save(2, game(1, 2, false));
    recorder.save(2, game(1, 6, true));
    ASSERT_TRUE(recorder.flush(std::chrono::seconds(10)));
    EXPECT_EQ(recorder.status().waiting, 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(recorder.finish(std::chrono::seconds(10)), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    disk.full = false;
    EXPECT_NE(said.find("1 game could not be written"), std::string::npos) << said;
    EXPECT_NE(said.find("score 600, 6 ticks"), std::string::npos) << said;
    EXPECT_EQ(said.find("unfinished"), std::string::npos) << "only its newest state is told: " << said;
}

} // namespace
} // namespace luokapo::store
