// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "recordsfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <stdio.h> // renameat2
#include <ctime>
#include <filesystem>

#include "store/schema.h"
#include "store/sqlite.h"

namespace luokapo::store {

namespace {

std::string compactUtcNow()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// The folder of the records file, locked for as long as one copy of the
// game works on what lies at the file's name: a second copy waits.
class FolderLock {
public:
    explicit FolderLock(const std::string& path)
        : fd_(::open(std::filesystem::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (fd_ >= 0)
            while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FolderLock()
    {
        if (fd_ >= 0)
            ::close(fd_); // and the lock with it
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_;
};

// A rename that never replaces what is at `to` (EEXIST then); where the
// file system cannot say so in one call, a link and an unlink.
int renameNoReplace(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    if (::link(from.c_str(), to.c_str()) != 0)
        return -1;
    return ::unlink(from.c_str());
}

// A log with no file of its own beside it, left by a copy of the game
// stopped while it set its file aside: never to be played into the fresh
// file about to take the name. It joins the damaged files.
void moveOrphanLog(const std::string& path)
{
    if (present(path) || !present(path + "-wal"))
        return;
    const std::string base = path + ".damaged-" + compactUtcNow() + "-alone";
    for (int n = 1; n < 1000; ++n) {
        const std::string to = (n == 1 ? base : base + "-" + std::to_string(n)) + "-wal";
        if (renameNoReplace(path + "-wal", to) == 0 || errno != EEXIST)
            break;
    }
    ::unlink((path + "-shm").c_str());
}

} // namespace

bool present(const std::string& path)
{
    struct stat st{};
    return lstat(path.c_str(), &st) == 0;
}

Aside putAside(const std::string& path, dev_t device, ino_t inode)
{
    const FolderLock lock(path);
    struct stat st{};
    if (lstat(path.c_str(), &st) != 0 || st.st_dev != device || st.st_ino != inode)
        return {{}, true};
    // What opening it made beside it goes: an empty log, and the index of
    // the log, which is rebuilt from the log by whoever opens it.
    struct stat log{};
    if (lstat((path + "-wal").c_str(), &log) == 0 && S_ISREG(log.st_mode) && log.st_size == 0)
        ::unlink((path + "-wal").c_str());
    ::unlink((path + "-shm").c_str());
    const std::string base = path + ".damaged-" + compactUtcNow();
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
        if (present(aside) || present(aside + "-wal"))
            continue;
        // The log first: stopped between the two, the file still lies at
        // its name and is found damaged again; its log is never left to be
        // played into a file that is not its own.
        if (present(path + "-wal") && renameNoReplace(path + "-wal", aside + "-wal") != 0) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        if (renameNoReplace(path, aside) == 0)
            return {aside, false};
        if (errno != EEXIST) {
            renameNoReplace(aside + "-wal", path + "-wal"); // back with its file
            return {};
        }
        renameNoReplace(aside + "-wal", path + "-wal");
    }
    return {};
}

std::vector<std::string> setAsideFiles(const std::string& path)
{
    std::vector<std::string> found;
    if (path.empty())
        return found;
    const std::filesystem::path file(path);
    const std::string prefix = file.filename().string() + ".damaged-";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        const bool log = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (name.starts_with(prefix) && !log)
            found.push_back(entry.path().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::optional<Problem> whyNotWritable(const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    struct statvfs fs{};
    if (statvfs(folder.c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY))
        return Problem::ofErrno(EROFS);
    // One look at the file: one that is not there (or has just been set
    // aside by another copy of the game) is no reason not to write.
    if (access(path.c_str(), W_OK) != 0 && errno != ENOENT)
        return Problem{Problem::Kind::FileNotWritable, 0, path};
    if (access(folder.c_str(), W_OK) != 0)
        return Problem{Problem::Kind::FolderNotWritable, 0, folder};
    return std::nullopt;
}

std::optional<Problem> createFresh(const std::string& path)
{
    // Made whole under a name of its own, then linked into place unless
    // another process got there first.
    const std::string temp = path + ".new-" + std::to_string(getpid());
    std::remove(temp.c_str());
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite::exec(db, "PRAGMA journal_mode=WAL");
    if (rc == SQLITE_OK)
        rc = sqlite::exec(db, "BEGIN");
    if (rc == SQLITE_OK)
        rc = schema::migrate(db, 0);
    if (rc == SQLITE_OK)
        rc = sqlite::exec(db, "COMMIT");
    const std::optional<Problem> failed = rc == SQLITE_OK ? std::nullopt : std::optional(problemOf(db, rc));
    if (sqlite3_close(db) != SQLITE_OK && !failed)
        return Problem{Problem::Kind::FreshUnfinished};
    if (failed) {
        std::remove(temp.c_str());
        const auto notWritable = whyNotWritable(path);
        return notWritable ? notWritable : failed;
    }
    bool linked;
    {
        const FolderLock lock(path);
        moveOrphanLog(path);
        linked = link(temp.c_str(), path.c_str()) == 0 || errno == EEXIST; // another copy got there first
    }
    std::remove(temp.c_str());
    if (linked)
        return std::nullopt;
    return Problem{Problem::Kind::FreshNotPlaced};
}

std::string followLinks(const std::string& path)
{
    std::filesystem::path at = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(at, ec))
            return at.string();
        const std::filesystem::path to = std::filesystem::read_symlink(at, ec);
        if (ec)
            return at.string();
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
    return path;
}

std::string readOnlyUri(const std::string& path, bool asItLies)
{
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            uri += buf;
        } else {
            uri += c;
        }
    }
    return uri + (!asItLies && present(path + "-wal") ? "?mode=ro" : "?immutable=1");
}

std::optional<int> peekVersion(const std::string& path)
{
    sqlite3* db = nullptr;
    std::optional<int> v;
    if (sqlite3_open_v2(readOnlyUri(path).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite::Statement version(db, "PRAGMA user_version");
        if (version.first() == SQLITE_ROW)
            v = static_cast<int>(version.integer(0));
    }
    sqlite3_close(db);
    return v;
}

} // namespace luokapo::store
