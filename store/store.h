// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The records file: one SQLite database (write-ahead log, foreign keys on,
// a schema version with a migration path). Opening it copes with whatever is
// found in its place: a damaged or foreign file is kept aside under a new
// name and a fresh one made; a newer version's file is read and never
// written; with no place to write, nothing is kept and the reason is told.
// One Store is used by one thread at a time.
#pragma once

#include <sys/types.h>

#include <atomic>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "record/gamerecord.h"
#include "store/gamerows.h"
#include "store/problem.h"
#include "store/recordsfile.h"
#include "store/schema.h"

struct sqlite3;

namespace luokapo::store {

// What became of the file.
struct StoreStatus {
    enum class State { Closed, Ok, Newer, Unwritable };
    State state = State::Closed;
    // Why it is Newer or Unwritable, or that a write failed (the state stays
    // Ok), or, Ok, what was done with a damaged file.
    std::optional<Problem> problem;
    // Damaged files set aside beside the records file, for as long as they
    // lie there.
    std::vector<std::string> setAside;
    // Games whose write failed, kept to be written once it works again.
    int waiting = 0;
};

// The one line for standard error about `status`; empty when all is well.
std::string diagnostic(const StoreStatus& status);

class Store {
public:
    static constexpr int kSchemaVersion = schema::kVersion;

    Store() = default;
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Opens (making it if need be) the file at `path` for writing. Games
    // left open by a process that is gone are closed as interrupted. Where
    // nothing can be written, a file that can be read is still read.
    // `diagnostics` gets one line when something was wrong with the file.
    // A symbolic link at `path` is followed: the file it leads to is the
    // records file, and everything beside it (its log, its seal, its lock,
    // a damaged copy set aside) lies beside that file; the link stays.
    void open(const std::string& path, std::string* diagnostics = nullptr);
    // Where the file open lies, its links followed.
    const std::string& path() const { return path_; }
    // From the moment `stop` turns true (on any thread), a read of the file
    // ends at once, as one that could not be read to its end; what is being
    // written still is. For the program's end.
    void stopReadingWhen(const std::atomic<bool>* stop) { stop_ = stop; }
    // Opens an existing file to read only; creates and changes nothing on
    // disk, not even beside it.
    void openToRead(const std::string& path);
    // Opens a damaged file set aside, to read what it still holds whole: as
    // it lies, its log unread, and only where it is a records file of a
    // version the game knows, its tables as that version's. False: it is not.
    bool openAsItLies(const std::string& path);
    // Writes everything into the file itself, emptying its log, and closes.
    void close();

    const StoreStatus& status() const { return status_; }
    // Whether opening it checked every page (it was not as the game sealed it).
    bool checkedWhole() const { return checkedWhole_; }
    // Told how far a long change of the file's layout has come, on the
    // thread that opens it.
    void onProgress(schema::Progress progress) { progress_ = std::move(progress); }
    bool writable() const { return db_ && status_.state == StoreStatus::State::Ok; }

    // Writes the record of game `token` of this process, all in one
    // transaction: the game's row with its hits, and its course.
    bool save(std::uint64_t token, const record::GameRecord& record);
    // Brings every write so far to the disk (a game's end does so itself;
    // the writes of a game still running are brought so now and then).
    bool sync();

    // Every finished game, oldest first. Games still open are left out, but
    // for games whose process is gone: those read as interrupted.
    std::vector<record::GameRecord> games() const;
    // The same games handed to `take` one at a time, with their courses when
    // `withCourse` (a course kept but not decoding: none, and
    // GameRecord::courseDamaged); `take` returns false to stop. False when
    // the file could not be read to its end.
    bool eachGame(const std::function<bool(record::GameRecord&)>& take, bool withCourse = false,
                  std::optional<std::int64_t> only = std::nullopt) const;
    // The finished game numbered `id` in the file (GameRecord::id), as
    // games() has it; none when there is no such game.
    std::optional<record::GameRecord> game(std::int64_t id) const;

    // The course of the game numbered `id` in the file (GameRecord::id),
    // oldest first: empty for a game kept before events were, none when the
    // file cannot be read or the course kept does not decode (`damaged`
    // then says so).
    // `rules`: the version of the rules the course was played by; a course
    // of rules this game does not have is none, and not damaged.
    std::optional<std::vector<record::Event>> events(std::int64_t id, bool* damaged = nullptr, int* rules = nullptr) const;

    // The games' rows as they are read and written (the file's own checks
    // aside): for reads the store's face does not make.
    GameRows rows() const { return GameRows(db_); }

    // The file's number for game `token` of this process, once written (else 0).
    std::int64_t idOf(std::uint64_t token) const;

    // Changes whenever another connection, in this process or another, has
    // changed the file; the same while only this one writes.
    std::int64_t dataVersion() const;

private:
    // What lies at the file's name, once looked at (and opened, when it can be).
    struct SetUp {
        enum class Result {
            Ok,         // a sound file of this version or one before, open
            Newer,      // a sound file of a newer version
            Damaged,    // not a records file, or one that is damaged
            Unwritable, // nothing can be written there
            Gone,       // moved away by another copy of the game as it was opened
        };
        SetUp(Result r = Result::Ok, Problem::Damage d = Problem::Damage::None, std::optional<Problem> p = {})
            : result(r)
            , damage(d)
            , problem(std::move(p))
        {
        }
        Result result;
        Problem::Damage damage;
        std::optional<Problem> problem; // when Unwritable; when Gone, what to say if it is not looked for again
        // The file found, as set aside when damaged.
        dev_t device = 0;
        ino_t inode = 0;
    };
    void openFile(const std::string& path);
    // Before anything is made at the name: a newer version's file is read, a
    // sound file where nothing can be written is refused (false: that
    // settled it). `known`: what lies there, when that is told already.
    bool firstLook(const std::string& path, std::optional<SetUp>& known);
    // What lies at the name now: nothing (a fresh file is made and opened),
    // a file that opens, or why none does.
    SetUp lookAt(const std::string& path);
    // Opens what lies at the name: a damaged file is set aside and a fresh
    // one opened in its place. False when a file was moved away by another
    // copy of the game meanwhile and it is to be looked for again.
    bool openAt(const std::string& path, std::optional<SetUp> known, bool mayLookAgain);
    void fail(Problem problem);   // closes, and nothing is written
    void refuse(Problem problem); // nothing is written; what is open stays to read
    SetUp setUp();                // pragmas, schema, layout check
    SetUp takeOn(int version);    // a file of an earlier version moved to this one
    bool readNewer(const std::string& path); // false: it cannot be read at all
    void closeAbandoned();
    void closeDb();

    sqlite3* db_ = nullptr;
    std::string path_;
    bool checkedWhole_ = false;
    const std::atomic<bool>* stop_ = nullptr;
    // Lets a read be stopped (stopReadingWhen) on the connection just opened.
    void watch();
    schema::Progress progress_;
    StoreStatus status_;
    struct Row {
        std::int64_t id = 0;
        std::size_t eventsWritten = 0;
    };
    std::map<std::uint64_t, Row> rows_; // this process's games
};

// The records file's place: `<data folder>/records.sqlite`, where the data
// folder is the one Qt names for the application (empty when there is none).
std::string recordsFileIn(const std::string& dataFolder);

} // namespace luokapo::store
