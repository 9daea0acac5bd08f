// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <functional>
#include <unordered_map>

#include "records/liveness.h"
#include "records/packedcourse.h"
#include "records/seal.h"
#include "records/sqlite.h"

namespace luokapo::records {

using sqlite::Statement;
using sqlite::exec;
using sqlite::isDamage;
using Kind = Problem::Kind;
using Damage = Problem::Damage;

std::string diagnostic(const StoreStatus& status)
{
    return status.problem ? diagnostic(*status.problem) : std::string();
}

Store::~Store()
{
    closeDb();
}

void Store::closeDb()
{
    if (db_)
        sqlite3_close_v2(db_);
    db_ = nullptr;
    rows_.clear();
}

void Store::close()
{
    // Everything in the log goes into the file, and the log is emptied: what
    // is left is one file that holds it all, sealed as it now lies.
    const bool wrote = writable();
    if (wrote)
        exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)");
    closeDb();
    if (wrote)
        seal(path_);
    if (status_.state == StoreStatus::State::Ok)
        status_.state = StoreStatus::State::Closed;
}

void Store::fail(Problem problem)
{
    closeDb();
    refuse(std::move(problem));
}

void Store::refuse(Problem problem)
{
    status_.state = StoreStatus::State::Unwritable;
    problem.path = path_;
    status_.problem = std::move(problem);
}

void Store::open(const std::string& path, std::string* diagnostics)
{
    openFile(path);
    status_.setAside = setAsideFiles(path);
    if (diagnostics)
        *diagnostics = diagnostic(status_);
}

void Store::openFile(const std::string& path)
{
    closeDb();
    status_ = {};
    path_ = path;
    if (path.empty())
        return fail({Kind::NoHome});
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        return fail({Kind::NoFolder, ec.value(), folder.string()});

    struct stat st{};
    std::optional<Damage> unreadable;
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        // A newer version's file is only read, and nothing is made beside it.
        if (const auto v = peekVersion(path); v && *v > kSchemaVersion) {
            if (readNewer(path))
                return;
            if (access(path.c_str(), R_OK) != 0)
                return fail({Kind::CannotOpen, errno, path});
            unreadable = Damage::NotADatabase;
        }
        // A good file where nothing can be written: its games are shown, and
        // why none is added is told now, not after the next game.
        if (auto why = whyNotWritable(path)) {
            openToRead(path);
            const bool unread = status_.problem && status_.problem->kind == Kind::CannotRead;
            if (!unread)
                return refuse(*why);
            closeDb();
            status_ = {};
            if (why->kind == Kind::FileNotWritable) {
                unreadable = Damage::NotADatabase; // the folder takes a rename: set aside below
            } else {
                // Damaged, and nothing can be moved where it lies: both are
                // told, or the player would take the history for lost.
                Problem stuck{Kind::Damaged, why->code, why->where};
                stuck.damage = Damage::NotADatabase;
                return refuse(stuck);
            }
        }
    }

    for (int attempt = 0; attempt < 2; ++attempt) {
        SetUp found;
        if (unreadable && attempt == 0) {
            found = {SetUp::Result::Damaged, *unreadable};
        } else {
            if (lstat(path.c_str(), &st) != 0) {
                if (auto notMade = createFresh(path))
                    return fail(*notMade);
            }
            if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
                found = {SetUp::Result::Damaged, Damage::NotAFile};
            } else if (st.st_size == 0) {
                // The game makes its file whole before it puts it in place:
                // an empty one is not its own.
                found = {SetUp::Result::Damaged, Damage::Empty};
            } else {
                const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
                if (rc != SQLITE_OK) {
                    closeDb();
                    auto notWritable = whyNotWritable(path);
                    return fail(notWritable ? *notWritable : problemOf(nullptr, rc));
                }
                found = setUp();
            }
        }
        if (found.result == SetUp::Result::Newer) { // made newer meanwhile by another process
            closeDb();
            if (readNewer(path))
                return;
            found = {SetUp::Result::Damaged, Damage::NotADatabase};
        }
        switch (found.result) {
        case SetUp::Result::Ok:
            status_.state = StoreStatus::State::Ok;
            closeAbandoned();
            return;
        case SetUp::Result::Newer: // read above
            return;
        case SetUp::Result::Unwritable:
            return fail(*found.problem);
        case SetUp::Result::Damaged: {
            // Set aside as found: closing must not fold its log into it.
            if (db_)
                sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
            closeDb();
            // What opening it made beside it goes: an empty log, and the
            // index of the log, which is rebuilt from the log by whoever
            // opens it.
            std::error_code ec;
            if (std::filesystem::exists(path + "-wal", ec) && std::filesystem::file_size(path + "-wal", ec) == 0)
                std::filesystem::remove(path + "-wal", ec);
            std::filesystem::remove(path + "-shm", ec);
            status_ = {};
            if (attempt > 0) {
                Problem unusable{Kind::FreshDamaged};
                unusable.damage = found.damage;
                return fail(unusable);
            }
            const std::string aside = putAside(path);
            if (aside.empty()) {
                Problem stuck{Kind::Damaged};
                stuck.damage = found.damage;
                return fail(stuck);
            }
            status_.problem = Problem{Kind::SetAside, 0, aside};
            status_.problem->path = path;
            break; // and make a fresh one
        }
        }
    }
}

bool Store::readNewer(const std::string& path)
{
    // A newer version's file is only read, and nothing is made beside it;
    // what cannot be read at all is damaged, whatever its header claims.
    openToRead(path);
    if (status_.state != StoreStatus::State::Ok) {
        closeDb();
        status_ = {};
        return false;
    }
    status_.state = StoreStatus::State::Newer;
    status_.problem = Problem{Kind::Newer};
    status_.problem->path = path;
    return true;
}

Store::SetUp Store::setUp()
{
    using Result = SetUp::Result;
    sqlite3_busy_timeout(db_, 2000);
    exec(db_, "PRAGMA cache_size=-512"); // KiB: the game's writes are small
    const auto unwritable = [this](int code) { return SetUp{Result::Unwritable, Damage::None, problemOf(db_, code)}; };
    const auto damaged = [](Damage d) { return SetUp{Result::Damaged, d}; };
    int v = 0;
    {
        Statement version(db_, "PRAGMA user_version");
        const int rc = version.first();
        if (isDamage(rc))
            return damaged(Damage::NotADatabase);
        if (rc != SQLITE_ROW)
            return unwritable(rc);
        v = static_cast<int>(version.integer(0));
    }
    // A file as the game sealed it when it closed it whole has not been
    // touched since; any other (after a crash, changed by another program,
    // a copy) has every page checked, indexes held against their tables:
    // two pages of a table swapped read as sound to the quick check, and as
    // games that do not add up. SQLITE_ERROR here is the file's own: a
    // schema it cannot read, a file format it does not know.
    checkedWhole_ = !sealed(path_);
    if (checkedWhole_) {
        Statement check(db_, "PRAGMA integrity_check(1)");
        const int rc = check.first();
        if (isDamage(rc) || rc == SQLITE_ERROR || (rc == SQLITE_ROW && check.text(0) != "ok"))
            return damaged(Damage::Corrupt);
    } else {
        Statement schema(db_, "SELECT count(*) FROM sqlite_master");
        const int rc = schema.first();
        if (isDamage(rc) || rc == SQLITE_ERROR)
            return damaged(Damage::Corrupt);
    }
    if (v < 0) // the game numbers its versions from 1
        return damaged(Damage::ForeignDatabase);
    if (v > kSchemaVersion)
        return {Result::Newer};
    if (v == 0) {
        Statement tables(db_, "SELECT count(*) FROM sqlite_master");
        if (tables.first() != SQLITE_ROW || tables.integer(0) != 0)
            return damaged(Damage::ForeignDatabase);
    }
    // Nothing is written to a file, nor migrated, before it is known to be
    // the game's own.
    if (v > 0 && !schema::layoutOf(db_, v))
        return damaged(Damage::ForeignTables);
    // From here on it may change: should the program end before it closes
    // the file whole, the next start checks every page.
    breakSeal(path_);
    {
        Statement wal(db_, "PRAGMA journal_mode=WAL");
        const int rc = wal.first();
        if (rc != SQLITE_ROW || wal.text(0) != "wal")
            return unwritable(rc == SQLITE_ROW ? SQLITE_READONLY : rc);
    }
    exec(db_, "PRAGMA foreign_keys=ON");
    exec(db_, "PRAGMA synchronous=NORMAL"); // with the log: safe across a crash of the program
    if (v < kSchemaVersion) {
        int rc = exec(db_, "BEGIN IMMEDIATE");
        int from = v; // another process may have made the tables meanwhile
        if (rc == SQLITE_OK) {
            Statement again(db_, "PRAGMA user_version");
            if (again.first() == SQLITE_ROW)
                from = static_cast<int>(again.integer(0));
        }
        if (rc == SQLITE_OK)
            rc = schema::migrate(db_, from, progress_);
        if (rc == SQLITE_OK)
            rc = exec(db_, "COMMIT");
        if (rc != SQLITE_OK) {
            const SetUp failed = unwritable(rc);
            exec(db_, "ROLLBACK");
            return failed;
        }
        // The rows the courses were packed from leave their pages free:
        // the file is made anew at its new size (in one step of its own, a
        // crash in the middle leaves it as it was). Without the room for a
        // second copy, it keeps its size and reuses those pages as it grows.
        if (from > 0 && from < 5)
            exec(db_, "VACUUM");
    }
    if (!schema::layoutOf(db_, kSchemaVersion))
        return damaged(Damage::ForeignTables);
    return {};
}

void Store::openToRead(const std::string& path)
{
    closeDb();
    status_ = {};
    path_ = path;
    const auto cannot = [this, &path](Kind kind) {
        closeDb();
        status_.state = StoreStatus::State::Unwritable;
        status_.problem = Problem{kind};
        status_.problem->path = path;
    };
    if (sqlite3_open_v2(readOnlyUri(path).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
        return cannot(Kind::CannotOpen);
    sqlite3_busy_timeout(db_, 2000);
    Statement probe(db_, "SELECT count(*) FROM games");
    if (probe.first() != SQLITE_ROW)
        return cannot(Kind::CannotRead);
    status_.state = StoreStatus::State::Ok;
}

void Store::closeAbandoned()
{
    Statement open(db_, "SELECT id, owner_pid, owner_start FROM games WHERE end_kind IS NULL");
    std::vector<std::int64_t> gone;
    while (open.ok() && open.step() == SQLITE_ROW)
        if (!alive(open.integer(1), open.integer(2)))
            gone.push_back(open.integer(0));
    if (gone.empty())
        return;
    exec(db_, "BEGIN IMMEDIATE");
    Statement close(db_, "UPDATE games SET end_kind = 'interrupted' WHERE id = ?");
    for (const std::int64_t id : gone) {
        close.bind(1, id);
        close.step();
        close.reset();
    }
    exec(db_, "COMMIT");
}

bool Store::save(std::uint64_t token, const GameRecord& r)
{
    if (!writable())
        return false;
    Row& row = rows_[token];
    // The write that ends a game reaches the disk before it counts as done:
    // with the log synced at its commit, the game survives the power going a
    // moment later. Writes of a game still running stay lighter: a crash of
    // the program loses none of them, a power cut at most the last few.
    struct Synced {
        sqlite3* db;
        explicit Synced(sqlite3* d) : db(d) { exec(db, "PRAGMA synchronous=FULL"); }
        ~Synced() { exec(db, "PRAGMA synchronous=NORMAL"); }
    };
    std::optional<Synced> synced;
    if (r.end)
        synced.emplace(db_);
    int rc = exec(db_, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) {
        Statement s(db_, row.id == 0 ? "INSERT INTO games (began, ended, end_kind, score, highest, ticks, level, "
                                       "rings, missed, onset, press, carried, hit_list, owner_pid, owner_start) "
                                       "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"
                                     : "UPDATE games SET began=?, ended=?, end_kind=?, score=?, highest=?, "
                                       "ticks=?, level=?, rings=?, missed=?, onset=?, press=?, carried=?, "
                                       "hit_list=? WHERE id=?");
        s.bind(1, r.began);
        s.bind(2, r.ended);
        if (r.end)
            s.bind(3, endName(*r.end));
        else
            s.bindNull(3);
        s.bind(4, r.score);
        s.bind(5, r.highest);
        s.bind(6, r.ticks);
        s.bind(7, r.level);
        s.bind(8, r.rings);
        s.bind(9, r.missed);
        s.bind(10, onsetName(r.onset));
        if (r.pressStamped)
            s.bind(11, *r.pressStamped ? "event" : "delivered");
        else
            s.bindNull(11);
        s.bind(12, r.carried);
        const Bytes hits = packHits(r.hits, r.cells);
        s.bindBlob(13, hits.data(), hits.size());
        if (row.id == 0) {
            s.bind(14, ownPid());
            s.bind(15, ownStart());
        } else {
            s.bind(14, row.id);
        }
        rc = s.ok() ? s.step() : s.prepareError();
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        const std::int64_t id = row.id ? row.id : sqlite3_last_insert_rowid(db_);
        if (rc == SQLITE_OK && r.events.size() != row.eventsWritten)
            rc = writeCourse(id, r.events);
        if (rc == SQLITE_OK)
            rc = exec(db_, "COMMIT");
        if (rc == SQLITE_OK) {
            row.id = id;
            row.eventsWritten = r.events.size();
        }
    }
    if (rc != SQLITE_OK) {
        Problem failed = problemOf(db_, rc);
        exec(db_, "ROLLBACK");
        if ((rc & 0xff) == SQLITE_READONLY)
            if (auto notWritable = whyNotWritable(path_))
                failed = *notWritable;
        failed.whileWriting = true;
        failed.path = path_;
        status_.problem = failed;
        return false;
    }
    if (status_.problem && status_.problem->whileWriting)
        status_.problem.reset(); // writing works again
    return true;
}

int Store::writeCourse(std::int64_t id, const std::vector<Event>& events)
{
    Statement c(db_, "INSERT OR REPLACE INTO courses (game_id, course) VALUES (?, ?)");
    const Bytes packed = pack(events);
    c.bind(1, id);
    c.bindBlob(2, packed.data(), packed.size());
    const int rc = c.ok() ? c.step() : c.prepareError();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::int64_t Store::idOf(std::uint64_t token) const
{
    const auto it = rows_.find(token);
    return it == rows_.end() ? 0 : it->second.id;
}

namespace {

// A value too large for the record reads as one no game can have, so that the
// game is left out rather than shown wrapped around.
int narrow(std::int64_t v)
{
    return v < INT_MIN || v > INT_MAX ? INT_MIN : static_cast<int>(v);
}

} // namespace

std::vector<GameRecord> Store::games() const
{
    std::vector<GameRecord> out;
    eachGame([&out](GameRecord& g) {
        out.push_back(std::move(g));
        return true;
    });
    return out;
}

std::optional<GameRecord> Store::game(std::int64_t id) const
{
    std::optional<GameRecord> found;
    eachGame(
        [&found](GameRecord& g) {
            found = std::move(g);
            return false;
        },
        false, id);
    return found;
}

bool Store::eachGame(const std::function<bool(GameRecord&)>& take, bool withCourse, std::optional<std::int64_t> only) const
{
    if (!db_)
        return false;
    // A file of an earlier version, only read, lacks the later columns: they
    // read as the migration would fill them; its hits and events lie in
    // tables of their own.
    const auto has = [this](const char* table, const char* column) {
        Statement c(db_, (std::string("SELECT 1 FROM pragma_table_info('") + table + "') WHERE name = ?").c_str());
        c.bind(1, column);
        return c.ok() && c.step() == SQLITE_ROW;
    };
    const auto columnOr = [&](const char* table, const char* column, const char* otherwise) {
        return std::string(has(table, column) ? column : otherwise);
    };
    const bool packed = has("games", "hit_list");
    Statement g(db_, "SELECT id, began, ended, end_kind, score, highest, ticks, level, rings, missed, owner_pid, "
                     "owner_start, "
                         + columnOr("games", "onset", "'delivered'") + ", " + columnOr("games", "press", "NULL") + ", "
                         + columnOr("games", "carried", "0") + ", " + (packed ? "hit_list" : "NULL") + ", "
                         + (packed && withCourse ? "(SELECT course FROM courses WHERE game_id = games.id)" : "NULL")
                         + " FROM games" + (only ? " WHERE id = ?" : "") + " ORDER BY began, id");
    if (only)
        g.bind(1, *only);
    std::optional<Statement> h;
    if (!packed)
        h.emplace(db_, "SELECT coalesce(reaction_ms, -1), coalesce(" + columnOr("hits", "cell", "NULL")
                           + ", 0) FROM hits WHERE game_id = ? ORDER BY seq");
    int rc;
    while ((rc = g.ok() ? g.step() : g.prepareError()) == SQLITE_ROW) {
        GameRecord r;
        if (g.isNull(3)) {
            if (alive(g.integer(10), g.integer(11)))
                continue; // still being played
            r.end = End::Interrupted;
        } else {
            r.end = endFromName(g.text(3));
        }
        r.began = g.integer(1);
        r.ended = g.integer(2);
        r.score = narrow(g.integer(4));
        r.highest = narrow(g.integer(5));
        r.ticks = narrow(g.integer(6));
        r.level = narrow(g.integer(7));
        r.rings = narrow(g.integer(8));
        r.missed = narrow(g.integer(9));
        r.onset = onsetFromName(g.text(12)).value_or(Onset::Delivered);
        if (!g.isNull(13))
            r.pressStamped = g.text(13) == "event";
        r.carried = narrow(g.integer(14));
        r.id.value = g.integer(0);
        bool sound = true;
        if (packed) {
            sound = unpackHits(g.blob(15), g.bytes(15), r.hits, r.cells);
        } else if (h && h->ok()) {
            h->bind(1, r.id.value);
            while (h->step() == SQLITE_ROW) {
                const std::int64_t ms = h->integer(0), cell = h->integer(1);
                r.hits.push_back(ms >= 0 ? std::optional<int>(narrow(ms)) : std::nullopt);
                r.cells.push_back(cell != 0 ? std::optional<int>(narrow(cell)) : std::nullopt);
            }
            h->reset();
        }
        // A row whose figures the rules could never have made is a damaged
        // one that the file's own checks let through (a flipped bit in a
        // value): it is left out, the games around it are shown.
        if (!sound || !addsUp(r))
            continue;
        if (withCourse) {
            if (packed) {
                if (!g.isNull(16)) {
                    auto events = unpack(g.blob(16), g.bytes(16));
                    if (!events)
                        r.courseDamaged = true;
                    else
                        r.events = std::move(*events);
                }
            } else if (auto events = this->events(r.id.value)) {
                r.events = std::move(*events);
            } else {
                r.courseDamaged = true;
            }
        }
        if (!take(r))
            return true;
    }
    return rc == SQLITE_DONE;
}

std::optional<std::vector<Event>> Store::events(std::int64_t id, bool* damaged) const
{
    if (damaged)
        *damaged = false;
    if (!db_)
        return std::nullopt;
    Statement c(db_, "SELECT course FROM courses WHERE game_id = ?");
    if (c.ok()) {
        c.bind(1, id);
        const int rc = c.step();
        if (rc == SQLITE_DONE)
            return std::vector<Event>{}; // a game kept before courses were
        if (rc != SQLITE_ROW)
            return std::nullopt;
        auto events = unpack(c.blob(0), c.bytes(0));
        if (!events && damaged)
            *damaged = true;
        return events;
    }
    // A file of an earlier version, only read: its events row by row.
    Statement e(db_, std::string("SELECT ") + schema::kEventColumns + " FROM events WHERE game_id = ? ORDER BY seq");
    if (!e.ok())
        return std::vector<Event>{}; // a file from before events were kept
    e.bind(1, id);
    std::vector<Event> out;
    int rc;
    while ((rc = e.step()) == SQLITE_ROW) {
        auto v = schema::eventOfRow(e, 0);
        if (!v)
            return std::nullopt;
        out.push_back(std::move(*v));
    }
    if (rc != SQLITE_DONE)
        return std::nullopt;
    return out;
}

std::int64_t Store::dataVersion() const
{
    if (!db_)
        return -1;
    Statement v(db_, "PRAGMA data_version");
    return v.ok() && v.step() == SQLITE_ROW ? v.integer(0) : -1;
}

std::string recordsFileIn(const std::string& dataFolder)
{
    return dataFolder.empty() ? std::string() : dataFolder + "/records.sqlite";
}

} // namespace luokapo::records
