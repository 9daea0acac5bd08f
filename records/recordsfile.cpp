// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "recordsfile.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "records/schema.h"
#include "records/sqlite.h"

namespace luokapo::records {

namespace {

// UTC down to the second, in letters and digits only, so that names made from it sort by time.
std::string compactUtcNow()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

} // namespace

bool present(const std::string& path)
{
    struct stat st{};
    return lstat(path.c_str(), &st) == 0;
}

std::string putAside(const std::string& path)
{
    const std::string base = path + ".damaged-" + compactUtcNow();
    std::string aside = base;
    // Tries base, then base-2, base-3 and so on. The -wal name is checked as well, because rename
    // replaces an existing target without a word.
    for (int n = 2; present(aside) || present(aside + "-wal"); ++n)
        aside = base + "-" + std::to_string(n);
    if (std::rename(path.c_str(), aside.c_str()) != 0)
        return {};
    // SQLite finds a log by the database's name, so the logs take the new name too; left behind,
    // they would lie beside a fresh file at the old path.
    for (const char* log : {"-wal", "-shm"})
        if (present(path + log))
            std::rename((path + log).c_str(), (aside + log).c_str());
    return aside;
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
    // Asked first, because on a read-only file system the access checks below fail too and would
    // blame the file or the folder.
    if (statvfs(folder.c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY))
        return Problem::ofErrno(EROFS);
    if (present(path) && access(path.c_str(), W_OK) != 0)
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
    // A process number can come round again, and a finished leftover under this name would make
    // CREATE TABLE fail.
    std::remove(temp.c_str());
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Set before BEGIN, as SQLite does not change to WAL inside a transaction.
    if (rc == SQLITE_OK)
        rc = sqlite::exec(db, "PRAGMA journal_mode=WAL");
    if (rc == SQLITE_OK)
        rc = sqlite::exec(db, "BEGIN");
    if (rc == SQLITE_OK)
        rc = schema::migrate(db, 0);
    if (rc == SQLITE_OK)
        rc = sqlite::exec(db, "COMMIT");
    // Worked out before the close, which frees the handle `problemOf` asks.
    const std::optional<Problem> failed = rc == SQLITE_OK ? std::nullopt : std::optional(problemOf(db, rc));
    // Closing the last connection folds the log into the file, which matters since the link below
    // places only that one file.
    if (sqlite3_close(db) != SQLITE_OK && !failed)
        return Problem{Problem::Kind::FreshUnfinished};
    if (failed) {
        std::remove(temp.c_str());
        const auto notWritable = whyNotWritable(path);
        return notWritable ? notWritable : failed;
    }
    // Unlike rename, link never replaces an existing file: it fails with EEXIST, and the file
    // already there is kept and counts as success.
    const bool linked = link(temp.c_str(), path.c_str()) == 0 || errno == EEXIST;
    std::remove(temp.c_str());
    if (linked)
        return std::nullopt;
    return Problem{Problem::Kind::FreshNotPlaced};
}

std::string readOnlyUri(const std::string& path)
{
    std::string uri = "file:";
    for (const char c : path) {
        // These three have a meaning in a URI: a?b must become a%3Fb, or the rest would be read as
        // parameters.
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            uri += buf;
        } else {
            uri += c;
        }
    }
    // With a log present, immutable would make SQLite pass over what only the log holds.
    return uri + (present(path + "-wal") ? "?mode=ro" : "?immutable=1");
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
    // The Statement is out of scope by here, since sqlite3_close refuses a connection with
    // statements unfinished. Closing null does nothing.
    sqlite3_close(db);
    return v;
}

} // namespace luokapo::records
