// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>

#include "store/gamerows.h"
#include "store/liveness.h"
#include "store/salvage.h"
#include "store/seal.h"
#include "store/sqlite.h"

namespace luokapo::store {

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

void Store::open(const std::string& given, std::string* diagnostics)
{
    const std::string path = followLinks(given);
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
    std::optional<SetUp> known;
    if (!firstLook(path, known))
        return;
    // A file another copy of the game moved away between two looks is no
    // reason to stop: what lies at the name then is opened as any file is,
    // a few times at most.
    constexpr int kLooks = 4;
    for (int look = 1; !openAt(path, look == 1 ? known : std::nullopt, look < kLooks); ++look) {
    }
}

bool Store::firstLook(const std::string& path, std::optional<SetUp>& known)
{
    struct stat st{};
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0)
        return true;
    const auto unreadable = [&] {
        known = SetUp{SetUp::Result::Damaged, Damage::NotADatabase};
        known->device = st.st_dev;
        known->inode = st.st_ino;
    };
    // A newer version's file is only read, and nothing is made beside it.
    if (const auto v = peekVersion(path); v && *v > kSchemaVersion) {
        if (readNewer(path))
            return false;
        if (access(path.c_str(), R_OK) != 0) {
            fail({Kind::CannotOpen, errno, path});
            return false;
        }
        unreadable();
    }
    // A good file where nothing can be written: its games are shown, and
    // why none is added is told now, not after the next game.
    if (auto why = whyNotWritable(path)) {
        openToRead(path);
        const bool unread = status_.problem && status_.problem->kind == Kind::CannotRead;
        if (!unread) {
            refuse(*why);
            return false;
        }
        closeDb();
        status_ = {};
        if (why->kind != Kind::FileNotWritable) {
            // Damaged, and nothing can be moved where it lies: both are
            // told, or the player would take the history for lost.
            Problem stuck{Kind::Damaged, why->code, why->where};
            stuck.damage = Damage::NotADatabase;
            refuse(stuck);
            return false;
        }
        unreadable(); // the folder takes a rename: set aside below
    }
    return true;
}

Store::SetUp Store::lookAt(const std::string& path)
{
    using Result = SetUp::Result;
    struct stat st{};
    if (lstat(path.c_str(), &st) != 0) {
        if (auto notMade = createFresh(path))
            return {Result::Unwritable, Damage::None, notMade};
    }
    SetUp found;
    if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        found = {Result::Damaged, Damage::NotAFile};
    } else if (st.st_size == 0) {
        // The game makes its file whole before it puts it in place: an
        // empty one is not its own.
        found = {Result::Damaged, Damage::Empty};
    } else if (const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr); rc != SQLITE_OK) {
        closeDb();
        auto notWritable = whyNotWritable(path);
        found = {Result::Unwritable, Damage::None, notWritable ? *notWritable : problemOf(nullptr, rc)};
        // Set aside by another copy of the game between the look and the
        // open (and perhaps a fresh file in its place already).
        struct stat now{};
        if (lstat(path.c_str(), &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino)
            found.result = Result::Gone;
    } else {
        sqlite::guard(db_);
        watch();
        found = setUp();
    }
    found.device = st.st_dev;
    found.inode = st.st_ino;
    return found;
}

bool Store::openAt(const std::string& path, std::optional<SetUp> known, bool mayLookAgain)
{
    using Result = SetUp::Result;
    // At most one file set aside and one fresh file made in its place; a
    // file whose pages are damaged gives it what games it still holds whole.
    bool salvage = false;
    for (const bool fresh : {false, true}) {
        SetUp found = known && !fresh ? *known : lookAt(path);
        if (found.result == Result::Gone) {
            if (mayLookAgain)
                return false;
            fail(*found.problem);
            return true;
        }
        if (found.result == Result::Newer) { // made newer meanwhile by another process
            closeDb();
            if (readNewer(path))
                return true;
            found.result = Result::Damaged;
            found.damage = Damage::NotADatabase;
        }
        switch (found.result) {
        case Result::Ok:
            status_.state = StoreStatus::State::Ok;
            closeAbandoned();
            if (fresh && salvage && status_.problem) {
                const Salvage::Taken taken = Salvage(db_, stop_).from(status_.problem->where);
                status_.problem->saved = taken.saved;
                status_.problem->lost = taken.lost;
            }
            return true;
        case Result::Unwritable:
            fail(*found.problem);
            return true;
        case Result::Newer:
        case Result::Gone:
            return true; // told above
        case Result::Damaged:
            break;
        }
        // Set aside as found: closing must not fold its log into it.
        if (db_)
            sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
        closeDb();
        status_ = {};
        if (fresh) {
            Problem unusable{Kind::FreshDamaged};
            unusable.damage = found.damage;
            fail(unusable);
            return true;
        }
        const Aside moved = putAside(path, found.device, found.inode);
        if (moved.gone && mayLookAgain)
            return false; // another copy of the game set it aside first
        if (moved.name.empty()) {
            Problem stuck{Kind::Damaged};
            stuck.damage = found.damage;
            fail(stuck);
            return true;
        }
        status_.problem = Problem{Kind::SetAside, 0, moved.name};
        status_.problem->path = path;
        // Whatever the damage, the games it left whole are looked for (a
        // file that is no SQLite file any more is read page by page).
        salvage = found.damage != Damage::NotAFile;
        // and a fresh one is made
    }
    return true;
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
    if (v < kSchemaVersion)
        if (SetUp moved = takeOn(v); moved.result != Result::Ok)
            return moved;
    if (!schema::layoutOf(db_, kSchemaVersion))
        return damaged(Damage::ForeignTables);
    return {};
}

Store::SetUp Store::takeOn(int v)
{
    using Result = SetUp::Result;
    int rc = exec(db_, "BEGIN IMMEDIATE");
    int from = v; // another process may have made the tables meanwhile
    if (rc == SQLITE_OK) {
        Statement again(db_, "PRAGMA user_version");
        if (again.first() == SQLITE_ROW)
            from = static_cast<int>(again.integer(0));
    }
    if (rc == SQLITE_OK)
        rc = schema::migrate(db_, from, progress_);
    // Games kept before check values were get theirs, and games kept before
    // their trials were counted get those, once: as the file moves here, in
    // the same step (told as a step of its own where the courses were not
    // packed in it, which tells how far it has come).
    if (rc == SQLITE_OK && from > 0 && from < schema::kVersion)
        rc = GameRows(db_).prove(from >= 5 ? progress_ : schema::Progress());
    if (isDamage(rc)) {
        exec(db_, "ROLLBACK");
        return {Result::Damaged, Damage::Corrupt};
    }
    if (rc == SQLITE_OK)
        rc = exec(db_, "COMMIT");
    if (rc != SQLITE_OK) {
        const SetUp failed{Result::Unwritable, Damage::None, problemOf(db_, rc)};
        exec(db_, "ROLLBACK");
        return failed;
    }
    // The rows the courses were packed from leave their pages free:
    // the file is made anew at its new size (in one step of its own, a
    // crash in the middle leaves it as it was). Without the room for a
    // second copy, it keeps its size and reuses those pages as it grows.
    if (from > 0 && from < 5)
        exec(db_, "VACUUM");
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
    // Only a file is opened: a FIFO or a device at the name would hold the
    // open until someone wrote to it, or for ever.
    struct stat st{};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return cannot(Kind::CannotOpen);
    if (sqlite3_open_v2(readOnlyUri(path).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
        return cannot(Kind::CannotOpen);
    sqlite::guard(db_);
    watch();
    sqlite3_busy_timeout(db_, 2000);
    Statement probe(db_, "SELECT count(*) FROM games");
    if (!schema::onlyPlainTables(db_) || probe.first() != SQLITE_ROW)
        return cannot(Kind::CannotRead);
    status_.state = StoreStatus::State::Ok;
}

bool Store::openAsItLies(const std::string& path)
{
    closeDb();
    status_ = {};
    path_ = path;
    // As it lies: nothing is made or changed beside it, its log left unread.
    if (sqlite3_open_v2(readOnlyUri(path, true).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
        != SQLITE_OK) {
        closeDb();
        return false;
    }
    sqlite::guard(db_);
    watch();
    // Only a file the game made, of a version it knows, its tables as that
    // version's, is read for games.
    sqlite::Statement v(db_, "PRAGMA user_version");
    const std::int64_t version = v.first() == SQLITE_ROW ? v.integer(0) : 0;
    if (version < 1 || version > kSchemaVersion || !schema::layoutOf(db_, static_cast<int>(version))) {
        closeDb();
        return false;
    }
    status_.state = StoreStatus::State::Ok;
    return true;
}

void Store::watch()
{
    // Looked at every few thousand steps of a statement: nothing to feel.
    sqlite3_progress_handler(
        db_, 4096,
        [](void* self) {
            const auto* s = static_cast<const Store*>(self);
            const bool reading = sqlite3_get_autocommit(s->db_) != 0;
            return s->stop_ && reading && s->stop_->load(std::memory_order_relaxed) ? 1 : 0;
        },
        this);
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

bool Store::save(std::uint64_t token, const record::GameRecord& r)
{
    if (!writable())
        return false;
    Row& row = rows_[token];
    // The write that ends a game reaches the disk before it counts as done:
    // with the log synced at its commit, the game survives the power going a
    // moment later. Writes of a game still running stay lighter: a crash of
    // the program loses none of them, a power cut those since the writer
    // last synced them (sync(), every few seconds).
    struct Synced {
        sqlite3* db;
        explicit Synced(sqlite3* d) : db(d) { exec(db, "PRAGMA synchronous=FULL"); }
        ~Synced() { exec(db, "PRAGMA synchronous=NORMAL"); }
    };
    std::optional<Synced> synced;
    if (r.end)
        synced.emplace(db_);
    int rc = exec(db_, "BEGIN IMMEDIATE");
    std::int64_t id = row.id;
    if (rc == SQLITE_OK)
        rc = GameRows(db_).write(r, id, r.events.size() != row.eventsWritten);
    if (rc == SQLITE_OK)
        rc = exec(db_, "COMMIT");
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
    row.id = id;
    row.eventsWritten = r.events.size();
    if (status_.problem && status_.problem->whileWriting)
        status_.problem.reset(); // writing works again
    return true;
}

bool Store::sync()
{
    // A checkpoint syncs the log before it copies from it: what was
    // committed is then on the disk, in the log or in the file.
    return writable() && exec(db_, "PRAGMA wal_checkpoint(PASSIVE)") == SQLITE_OK;
}

std::int64_t Store::idOf(std::uint64_t token) const
{
    const auto it = rows_.find(token);
    return it == rows_.end() ? 0 : it->second.id;
}

std::vector<record::GameRecord> Store::games() const
{
    std::vector<record::GameRecord> out;
    eachGame([&out](record::GameRecord& g) {
        out.push_back(std::move(g));
        return true;
    });
    return out;
}

std::optional<record::GameRecord> Store::game(std::int64_t id) const
{
    std::optional<record::GameRecord> found;
    eachGame(
        [&found](record::GameRecord& g) {
            found = std::move(g);
            return false;
        },
        false, id);
    return found;
}

bool Store::eachGame(const std::function<bool(record::GameRecord&)>& take, bool withCourse, std::optional<std::int64_t> only) const
{
    const GameRows rows(db_);
    return only ? rows.eachGameIn(take, withCourse, *only, *only) : rows.eachGameIn(take, withCourse, INT64_MIN, INT64_MAX);
}

std::optional<std::vector<record::Event>> Store::events(std::int64_t id, bool* damaged, int* rules) const
{
    return GameRows(db_).events(id, damaged, rules);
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

} // namespace luokapo::store
