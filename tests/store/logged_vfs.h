// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// A SQLite file system that passes everything on to the real one and keeps,
// for files in one folder, a log of what reached the disk: every create,
// write, truncate, sync and delete, in order, and the names the game's own
// code gives files there (link, rename, unlink), caught on their way to the
// C library. From the log, the states a
// power cut could leave the files in are made: what was synced, plus the
// writes not yet synced in part, in any order, torn at 512-byte sectors.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace luokapo::test {

struct DiskOp {
    enum class Kind { Create, Write, Truncate, Sync, Delete, Link, Rename };
    Kind kind;
    std::string file; // its name in the folder
    std::int64_t offset = 0; // Write: where; Truncate: the new size
    std::string bytes; // Write: what; Link, Rename: the new name
};

// Registered as SQLite's default file system for the life of the object.
class LoggedVfs {
public:
    explicit LoggedVfs(std::string folder);
    ~LoggedVfs();
    LoggedVfs(const LoggedVfs&) = delete;
    LoggedVfs& operator=(const LoggedVfs&) = delete;

    std::vector<DiskOp> log() const;
    std::size_t size() const;
    void record(DiskOp op);
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
    mutable std::mutex mutex_;
    std::vector<DiskOp> log_;
};

using Files = std::map<std::string, std::string>; // name to bytes

// The files after a power cut just before op `cut` of `log`, from `synced`
// (the files when the log began, all on the disk): every op up to a file's
// last sync before `cut` has reached it; a name given, moved or taken away
// is on the disk at once (as SQLite's own crash tests take a delete), the
// file's writes not yet synced going with it; of the ops since, each write lands
// whole, not at all, or sector by sector in part, as `draw` says (with
// `draw` null: none of them, the files exactly as synced). A file made and
// never synced may be missing.
Files crashState(const Files& synced, const std::vector<DiskOp>& log, std::size_t cut, std::mt19937* draw);

// How many 512-byte sectors were written and not yet synced at `cut`: the
// states possible there number up to 3 to this power.
std::size_t unsyncedSectors(const std::vector<DiskOp>& log, std::size_t cut);

} // namespace luokapo::test
