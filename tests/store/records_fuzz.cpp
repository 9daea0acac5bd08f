// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// A coverage-guided fuzz target (libFuzzer) over a records file a player is
// handed or finds damaged. The first byte says what the rest is:
//  - even: the file's bytes, whole;
//  - odd:  changes to the values of a sound file's rows (a game's row or its
//          course), each as [column][kind][length][bytes…], made on a copy
//          of the file in LUOKAPO_FUZZ_TEMPLATE: what reaches the row reader
//          past SQLite's own checks.
// The file is then read as the records window and the export read it, and
// opened as the game opens it at start (set aside when damaged, its whole
// games taken into a fresh file). Whatever the bytes: no fault, no hang, and
// every game read is one the rules can have played.

#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "record/gamerecord.h"
#include "store/store.h"

namespace {

namespace fs = std::filesystem;
using namespace luokapo::record;
using namespace luokapo::store;

const fs::path& folder()
{
    static const fs::path f = [] {
        fs::path p = fs::temp_directory_path() / ("luokapo-records-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(p);
        return p;
    }();
    return f;
}

void clear()
{
    for (const auto& e : fs::directory_iterator(folder()))
        fs::remove_all(e.path());
}

void write(const fs::path& to, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The columns a change may name: a game's row, then its course.
constexpr const char* kColumns[] = {"began",  "ended", "end_kind", "score",   "highest",  "ticks",
                                    "level",  "rings", "missed",   "onset",   "press",    "carried",
                                    "hit_list", "sum", "owner_pid", "owner_start", "id"};

void change(sqlite3* db, const std::uint8_t* p, std::size_t n)
{
    sqlite3_stmt* first = nullptr;
    sqlite3_int64 game = 1;
    if (sqlite3_prepare_v2(db, "SELECT min(id) FROM games", -1, &first, nullptr) == SQLITE_OK
        && sqlite3_step(first) == SQLITE_ROW)
        game = sqlite3_column_int64(first, 0);
    sqlite3_finalize(first);
    while (n >= 3) {
        const unsigned column = p[0], kind = p[1] % 5;
        std::size_t length = p[2];
        p += 3;
        n -= 3;
        if (length > n)
            length = n;
        const bool course = column % (std::size(kColumns) + 1) == std::size(kColumns);
        const std::string sql = course ? "UPDATE courses SET course = ?1 WHERE game_id = ?2"
                                       : std::string("UPDATE games SET ") + kColumns[column % (std::size(kColumns) + 1)]
                                             + " = ?1 WHERE id = ?2";
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK) {
            std::int64_t i = 0;
            double d = 0;
            std::memcpy(&i, p, std::min<std::size_t>(length, sizeof i));
            std::memcpy(&d, p, std::min<std::size_t>(length, sizeof d));
            switch (kind) {
            case 0: sqlite3_bind_null(s, 1); break;
            case 1: sqlite3_bind_int64(s, 1, length < 8 ? static_cast<std::int8_t>(i & 0xff) : i); break;
            case 2: sqlite3_bind_double(s, 1, d); break;
            case 3: sqlite3_bind_text(s, 1, reinterpret_cast<const char*>(p), static_cast<int>(length), SQLITE_TRANSIENT); break;
            default: sqlite3_bind_blob(s, 1, p, static_cast<int>(length), SQLITE_TRANSIENT); break;
            }
            sqlite3_bind_int64(s, 2, game);
            sqlite3_step(s);
        }
        sqlite3_finalize(s);
        p += length;
        n -= length;
    }
}

// A game read from the file: figures the rules can have given.
void check(const GameRecord& g)
{
    if (!addsUp(g))
        __builtin_trap();
}

void readAll(Store& store)
{
    store.eachGame(
        [&store](GameRecord& g) {
            check(g);
            bool damaged = false;
            store.events(g.id.value, &damaged);
            return true;
        },
        true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    clear();
    const fs::path file = folder() / "records.sqlite";
    if (data[0] % 2 == 0) {
        write(file, data + 1, size - 1);
    } else {
        const char* from = std::getenv("LUOKAPO_FUZZ_TEMPLATE");
        if (!from)
            return 0;
        fs::copy_file(from, file);
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
            change(db, data + 1, size - 1);
        sqlite3_close(db);
        fs::remove(file.string() + ".closed"); // no longer as the game sealed it
    }
    {
        Store store;
        store.openToRead(file.string());
        readAll(store);
    }
    {
        Store store;
        store.open(file.string()); // the game's start: set aside and taken from when damaged
        readAll(store);
        store.close();
    }
    return 0;
}
