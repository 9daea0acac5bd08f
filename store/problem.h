// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// What went wrong with the records file, as a kind and the details its
// words need. The records window words it in Chinese for the player; the
// one line on standard error words it in English.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

struct sqlite3;

namespace luokapo::store {

struct Problem {
    enum class Kind {
        NoHome,            // no data folder to keep the file in
        NoFolder,          // the folder `where` could not be made (`code`: errno)
        System,            // the system said no (`code`: errno: a full disk, a read-only file system …)
        FileNotWritable,   // the file `where` is not open to writing
        FolderNotWritable, // the folder `where` is not open to writing
        HeldByAnother,     // another program holds the file
        Sqlite,            // SQLite said no (`code`: its result)
        Damaged,           // damaged (`damage`), and it could not be moved aside (the folder `where`
                           // is not writable, or `code`: errno)
        FreshDamaged,      // a fresh file is unusable too (`damage`)
        FreshUnfinished,   // a fresh file could not be written whole
        FreshNotPlaced,    // a fresh file could not be put in place
        CannotOpen,        // the file could not be opened to read
        CannotRead,        // the file opened, but its games cannot be read
        Newer,             // made by a newer version of the game: read, never written
        SetAside,          // it was damaged, is kept as `where`, and a fresh one was started
        NotRecording,      // this run keeps no records (no file was asked for)
    };
    // Why a file in the records file's place is not the game's own.
    enum class Damage { None, NotAFile, Empty, NotADatabase, Corrupt, ForeignDatabase, ForeignTables };

    Problem(Kind k = Kind::System, int c = 0, std::string w = {})
        : kind(k)
        , code(c)
        , where(std::move(w))
    {
    }

    Kind kind;
    int code;
    std::string where;
    Damage damage = Damage::None;
    // The records file; set by the store.
    std::string path;
    // The file opened well, and then a game's write failed.
    bool whileWriting = false;
    // SetAside: the games of the damaged file taken into the fresh one
    // (none tried: -1), and those it held that could not be.
    std::int64_t saved = -1;
    std::int64_t lost = 0;

    static Problem ofErrno(int e) { return {Kind::System, e}; }
};

// The problem behind SQLite's result `rc` on `db` (or none): what the system
// said where it said something plain, else SQLite's own word.
Problem problemOf(sqlite3* db, int rc);

// One English line for standard error, "luokapo: …".
std::string diagnostic(const Problem& p);

} // namespace luokapo::store
