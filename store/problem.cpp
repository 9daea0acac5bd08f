// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "problem.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

namespace luokapo::store {

namespace {

std::string englishErrno(int e)
{
    switch (e) {
    case ENOSPC:
        return "the disk is full";
    case EROFS:
        return "the file system is read-only";
    case EACCES:
    case EPERM:
        return "permission denied";
    case EDQUOT:
        return "the disk quota is exceeded";
    case EIO:
        return "an input/output error";
    default: {
        // The name is null for a number the C library does not know, so the number is given as
        // well: ENOENT reads "system error ENOENT (2)".
        const char* name = strerrorname_np(e);
        return "system error " + std::string(name ? name : "") + " (" + std::to_string(e) + ")";
    }
    }
}

// Why nothing is recorded, in a few words.
std::string english(const Problem& p)
{
    using Kind = Problem::Kind;
    switch (p.kind) {
    case Kind::NoHome:
        return "there is no home folder to keep them in";
    case Kind::NoFolder:
        return "cannot make the folder " + p.where + ": " + englishErrno(p.code);
    case Kind::System:
        return englishErrno(p.code);
    case Kind::FileNotWritable:
        return "the records file " + p.where + " is not writable";
    case Kind::FolderNotWritable:
        return "the folder " + p.where + " is not writable";
    case Kind::HeldByAnother:
        return "the records file is held by another program";
    case Kind::Sqlite:
        return "SQLite error " + std::to_string(p.code) + ": " + sqlite3_errstr(p.code);
    case Kind::Damaged:
        // A folder in `where` takes precedence over the error in `code`; with neither, the
        // sentence ends without a cause.
        return "the records file " + p.path + " is damaged and cannot be moved aside"
            + (!p.where.empty() ? ": the folder " + p.where + " is not writable"
                                : p.code ? ": " + englishErrno(p.code) : std::string());
    case Kind::FreshDamaged:
        return "a fresh records file is unusable too";
    case Kind::FreshUnfinished:
        return "cannot finish writing a fresh records file";
    case Kind::FreshNotPlaced:
        return "cannot put a fresh records file in place";
    case Kind::NotRecording:
        return "this run records nothing";
    case Kind::CannotOpen:
    case Kind::CannotRead:
    case Kind::Newer:
    case Kind::SetAside:
        break; // lines of their own
    }
    // Reached for the four kinds above, which diagnostic() words in full before it would call
    // here.
    return {};
}

} // namespace

namespace {

// The errno values that englishErrno has words for; the two lists have to stay in step. Any other
// value, 0 for no error included, is turned down, so that problemOf goes on to the next source.
bool plain(int e)
{
    return e == ENOSPC || e == EROFS || e == EACCES || e == EPERM || e == EDQUOT || e == EIO;
}

// What the system said at the last failed call on the file itself or on its
// log. SQLite keeps it with each file; its own last error is only errno at
// the end of the statement, which by then may be another call's (a quota
// exceeded on the log read as a bare I/O error).
int fileErrno(sqlite3* db)
{
    int e = 0;
    sqlite3_file* log = nullptr;
    // The log is asked first, and its pMethods is null while it is not open, so that is checked
    // before the call through it.
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK && log && log->pMethods
        && log->pMethods->xFileControl(log, SQLITE_FCNTL_LAST_ERRNO, &e) == SQLITE_OK && plain(e))
        return e;
    // The log may have left a value here that plain() turned down.
    e = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &e) == SQLITE_OK && plain(e))
        return e;
    return 0;
}

} // namespace

// Goes from the most telling source to the least: the connection's errno, then, for I/O errors
// only, the one kept with the log or the file, and last the result code itself. Without a
// connection only the code is left to go by.
Problem problemOf(sqlite3* db, int rc)
{
    if (db) {
        if (const int e = sqlite3_system_errno(db); plain(e))
            return Problem::ofErrno(e);
        // The low byte of an extended code is its primary code: SQLITE_IOERR_WRITE, 778, gives 10,
        // which is SQLITE_IOERR.
        if ((rc & 0xff) == SQLITE_IOERR)
            if (const int e = fileErrno(db))
                return Problem::ofErrno(e);
    }
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return Problem::ofErrno(ENOSPC);
    // No errno of use came with these, so they are told as a permission denied.
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return Problem::ofErrno(EACCES);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {Problem::Kind::HeldByAnother};
    default:
        // The code is kept whole, not cut to its low byte, so the message shows the extended
        // number where there is one.
        return {Problem::Kind::Sqlite, rc};
    }
}

std::string diagnostic(const Problem& p)
{
    using Kind = Problem::Kind;
    switch (p.kind) {
    case Kind::CannotOpen:
        return "luokapo: cannot open the records file " + p.path;
    case Kind::CannotRead:
        return "luokapo: cannot read the records file " + p.path;
    case Kind::Newer:
        return "luokapo: the records file " + p.path + " was made by a newer version of the game; it is read and never written";
    case Kind::SetAside: {
        std::string line = "luokapo: the records file " + p.path + " was damaged; it is kept as " + p.where
            + " and a fresh one was started";
        // Either count is enough for both to be told: 12 saved and 0 lost still says that 0 could
        // not be read. With both at 0 the line ends at the fresh file.
        if (p.saved > 0 || p.lost > 0)
            line += ", with the " + std::to_string(p.saved) + " of its games still whole (" + std::to_string(p.lost)
                + " could not be read)";
        return line;
    }
    default:
        break;
    }
    // Tested only after the switch, so the four kinds with lines of their own read the same
    // whether or not a game was being written.
    if (p.whileWriting)
        return "luokapo: a game could not be recorded in " + p.path + ": " + english(p);
    return "luokapo: games are not recorded: " + english(p);
}

} // namespace luokapo::store
