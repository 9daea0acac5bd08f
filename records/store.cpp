// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unordered_map>

namespace luokapo::records {

namespace {

// Each step takes the file from one schema version to the next; step i
// makes version i + 1. A later version adds its step here.
constexpr const char* kMigrations[] = {
    R"sql(
CREATE TABLE games (
    id          INTEGER PRIMARY KEY,
    began       INTEGER NOT NULL,
    ended       INTEGER NOT NULL,
    end_kind    TEXT,
    score       INTEGER NOT NULL,
    highest     INTEGER NOT NULL,
    ticks       INTEGER NOT NULL,
    level       INTEGER NOT NULL,
    rings       INTEGER NOT NULL,
    missed      INTEGER NOT NULL,
    owner_pid   INTEGER NOT NULL,
    owner_start INTEGER NOT NULL
);
CREATE TABLE hits (
    game_id     INTEGER NOT NULL REFERENCES games(id) ON DELETE CASCADE,
    seq         INTEGER NOT NULL,
    reaction_ms INTEGER,
    PRIMARY KEY (game_id, seq)
) WITHOUT ROWID;
CREATE INDEX games_open ON games(end_kind) WHERE end_kind IS NULL;
)sql",
    // How each game's onsets and presses were timed; the games before were
    // timed by the game's own clock at both ends.
    R"sql(
ALTER TABLE games ADD COLUMN onset TEXT NOT NULL DEFAULT 'delivered';
ALTER TABLE games ADD COLUMN press TEXT;
)sql",
    // The cell of each hit (unknown for the hits before), and the score a
    // game began with (none carried before: a start's score counted whole).
    R"sql(
ALTER TABLE games ADD COLUMN carried INTEGER NOT NULL DEFAULT 0;
ALTER TABLE hits ADD COLUMN cell INTEGER;
)sql",
};
static_assert(std::size(kMigrations) == Store::kSchemaVersion);

// The games table of each version (index: version − 1).
const std::vector<std::vector<const char*>> kGameColumns = {
    {"id", "began", "ended", "end_kind", "score", "highest", "ticks", "level", "rings", "missed", "owner_pid",
     "owner_start"},
    {"id", "began", "ended", "end_kind", "score", "highest", "ticks", "level", "rings", "missed", "owner_pid",
     "owner_start", "onset", "press"},
    {"id", "began", "ended", "end_kind", "score", "highest", "ticks", "level", "rings", "missed", "owner_pid",
     "owner_start", "onset", "press", "carried"},
};
const std::vector<std::vector<const char*>> kHitColumns = {
    {"game_id", "seq", "reaction_ms"},
    {"game_id", "seq", "reaction_ms"},
    {"game_id", "seq", "reaction_ms", "cell"},
};
static_assert(std::size(kMigrations) == Store::kSchemaVersion);

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return rc_ == SQLITE_OK; }
    int prepareError() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }
    int step() { return sqlite3_step(stmt_); }
    void reset() { sqlite3_reset(stmt_); }
    void bind(int i, std::int64_t v) { sqlite3_bind_int64(stmt_, i, v); }
    void bind(int i, const char* text) { sqlite3_bind_text(stmt_, i, text, -1, SQLITE_TRANSIENT); }
    void bindNull(int i) { sqlite3_bind_null(stmt_, i); }
    std::int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }
    bool isNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
    std::string text(int col) const
    {
        const auto* t = sqlite3_column_text(stmt_, col);
        return t ? reinterpret_cast<const char*>(t) : "";
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

int exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// When this process started, in clock ticks since boot: with the process id
// it names a process for good, even once the id is reused.
std::int64_t startOf(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto paren = stat.rfind(')');
    if (paren == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(paren + 1));
    std::string f;
    for (int i = 3; i <= 22 && fields >> f; ++i) // field 22 is the start time
        if (i == 22)
            return std::stoll(f);
    return -1;
}

bool alive(std::int64_t pid, std::int64_t start)
{
    if (pid <= 0)
        return false;
    if (std::filesystem::exists("/proc/self/stat"))
        return startOf(static_cast<pid_t>(pid)) == start;
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::string compactUtcNow()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

bool present(const std::string& path)
{
    struct stat st{};
    return lstat(path.c_str(), &st) == 0;
}

// Moves a damaged file (and its log) aside under a name not yet taken.
std::string putAside(const std::string& path)
{
    const std::string base = path + ".damaged-" + compactUtcNow();
    std::string aside = base;
    for (int n = 2; present(aside) || present(aside + "-wal"); ++n)
        aside = base + "-" + std::to_string(n);
    if (std::rename(path.c_str(), aside.c_str()) != 0)
        return {};
    for (const char* log : {"-wal", "-shm"})
        if (present(path + log))
            std::rename((path + log).c_str(), (aside + log).c_str());
    return aside;
}

bool columnsAre(sqlite3* db, const char* table, const char* const* names, std::size_t count);

// The games and hits tables are exactly those of `version`.
bool layoutOf(sqlite3* db, int version)
{
    const auto& games = kGameColumns[static_cast<std::size_t>(version - 1)];
    const auto& hits = kHitColumns[static_cast<std::size_t>(version - 1)];
    return columnsAre(db, "games", games.data(), games.size()) && columnsAre(db, "hits", hits.data(), hits.size());
}

bool columnsAre(sqlite3* db, const char* table, const char* const* names, std::size_t count)
{
    Statement s(db, (std::string("PRAGMA table_info(") + table + ")").c_str());
    if (!s.ok())
        return false;
    std::size_t i = 0;
    while (s.step() == SQLITE_ROW) {
        if (i >= count || s.text(1) != names[i])
            return false;
        ++i;
    }
    return i == count;
}

bool isDamage(int rc)
{
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

Why fromErrno(int e)
{
    switch (e) {
    case ENOSPC:
        return {"磁盘已满", "the disk is full"};
    case EROFS:
        return {"文件系统是只读的", "the file system is read-only"};
    case EACCES:
    case EPERM:
        return {"没有写入的权限", "permission denied"};
    case EDQUOT:
        return {"超出了磁盘配额", "the disk quota is exceeded"};
    case EIO:
        return {"磁盘读写出错", "an input/output error"};
    default: {
        const char* name = strerrorname_np(e);
        return {"系统错误（编号 " + std::to_string(e) + "）",
                "system error " + std::string(name ? name : "") + " (" + std::to_string(e) + ")"};
    }
    }
}

// Why nothing can be written at `path`, if that can be told before trying:
// a read-only file system, a file or a folder not open to writing.
Why whyNotWritable(const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    struct statvfs fs{};
    if (statvfs(folder.c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY))
        return fromErrno(EROFS);
    if (present(path) && access(path.c_str(), W_OK) != 0)
        return {"记录文件 " + path + " 不允许写入", "the records file " + path + " is not writable"};
    if (access(folder.c_str(), W_OK) != 0)
        return {"文件夹 " + folder + " 不可写入", "the folder " + folder + " is not writable"};
    return {};
}

Why plainWhy(sqlite3* db, int rc)
{
    if (db) {
        switch (const int e = sqlite3_system_errno(db)) {
        case ENOSPC:
        case EROFS:
        case EACCES:
        case EPERM:
        case EDQUOT:
        case EIO:
            return fromErrno(e);
        default:
            break;
        }
    }
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return fromErrno(ENOSPC);
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return fromErrno(EACCES);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {"记录文件正被另一个程序长时间占用", "the records file is held by another program"};
    default:
        return {"写入出错（SQLite 错误 " + std::to_string(rc) + "）",
                std::string("SQLite error ") + std::to_string(rc) + ": " + sqlite3_errstr(rc)};
    }
}

// The SQLite name of the file at `path`, to read it only: with no log beside
// it, as a file nobody changes, so that reading creates nothing next to it.
std::string readOnlyUri(const std::string& path)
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
    return uri + (present(path + "-wal") ? "?mode=ro" : "?immutable=1");
}

// The schema version of the file at `path`, read without touching it; none
// when it cannot be read as a database.
std::optional<int> peekVersion(const std::string& path)
{
    sqlite3* db = nullptr;
    std::optional<int> v;
    if (sqlite3_open_v2(readOnlyUri(path).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        Statement version(db, "PRAGMA user_version");
        if (version.ok() && version.step() == SQLITE_ROW)
            v = static_cast<int>(version.integer(0));
    }
    sqlite3_close(db);
    return v;
}

enum class Setup { Ok, Newer, Damaged, Unwritable };

} // namespace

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
    // is left is one file that holds it all.
    if (writable())
        exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)");
    closeDb();
    if (status_.state == StoreStatus::State::Ok)
        status_.state = StoreStatus::State::Closed;
}

void Store::fail(const Why& why)
{
    closeDb();
    refuse(why);
}

void Store::refuse(const Why& why)
{
    status_.state = StoreStatus::State::Unwritable;
    status_.why = why.zh;
    status_.diagnostic = "luokapo: games are not recorded: " + why.en;
}

void Store::open(const std::string& path, std::string* diagnostics)
{
    openFile(path);
    status_.setAside = setAsideFiles(path);
    if (diagnostics)
        *diagnostics = status_.diagnostic;
}

void Store::openFile(const std::string& path)
{
    closeDb();
    status_ = {};
    path_ = path;
    if (path.empty())
        return fail({"找不到存放成绩记录的用户数据文件夹（没有主目录）", "there is no home folder to keep them in"});
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        const Why why = fromErrno(ec.value());
        return fail({"无法建立文件夹 " + folder.string() + "：" + why.zh,
                     "cannot make the folder " + folder.string() + ": " + why.en});
    }

    struct stat st{};
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        // A newer version's file is only read, and nothing is made beside it.
        if (const auto v = peekVersion(path); v && *v > kSchemaVersion) {
            openToRead(path);
            status_.state = StoreStatus::State::Newer;
            status_.why = "记录文件是本游戏的更新版本建立的，这个版本只读取它，不写入";
            status_.diagnostic = "luokapo: the records file " + path
                + " was made by a newer version of the game; it is read and never written";
            return;
        }
        // A good file where nothing can be written: its games are shown, and
        // why none is added is told now, not after the next game.
        if (const Why why = whyNotWritable(path); !why.zh.empty()) {
            openToRead(path);
            return refuse(why);
        }
    }

    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string why;
        Setup result = Setup::Ok;
        if (lstat(path.c_str(), &st) != 0) {
            if (const Why notMade = createFresh(path); !notMade.zh.empty())
                return fail(notMade);
        }
        if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            result = Setup::Damaged;
            why = "在记录文件的位置上是一个文件夹或别的东西";
        } else if (st.st_size == 0) {
            // The game makes its file whole before it puts it in place: an
            // empty one is not its own.
            result = Setup::Damaged;
            why = "记录文件是空的（长度为零）";
        } else {
            const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
            if (rc != SQLITE_OK) {
                closeDb();
                const Why notWritable = whyNotWritable(path);
                return fail(notWritable.zh.empty() ? plainWhy(nullptr, rc) : notWritable);
            }
            if (!setUp(why)) {
                result = status_.state == StoreStatus::State::Newer      ? Setup::Newer
                         : status_.state == StoreStatus::State::Unwritable ? Setup::Unwritable
                                                                           : Setup::Damaged;
            }
        }
        switch (result) {
        case Setup::Ok:
            status_.state = StoreStatus::State::Ok;
            closeAbandoned();
            return;
        case Setup::Newer: // made newer meanwhile by another process
            closeDb();
            return openFile(path);
        case Setup::Unwritable:
            return fail({why, whyEnglish_});
        case Setup::Damaged: {
            closeDb();
            status_ = {};
            if (attempt > 0)
                return fail({"新建的记录文件也无法使用：" + why, "a fresh records file is unusable too"});
            const std::string aside = putAside(path);
            if (aside.empty())
                return fail({"记录文件已损坏（" + why + "），而且无法把它移到一旁",
                             "the records file " + path + " is damaged and cannot be moved aside"});
            status_.diagnostic = "luokapo: the records file " + path + " was damaged; it is kept as " + aside
                + " and a fresh one was started";
            break; // and make a fresh one
        }
        }
    }
}

Why Store::createFresh(const std::string& path)
{
    // Made whole under a name of its own, then linked into place unless
    // another process got there first.
    const std::string temp = path + ".new-" + std::to_string(getpid());
    std::remove(temp.c_str());
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK)
        rc = exec(db, "PRAGMA journal_mode=WAL");
    if (rc == SQLITE_OK)
        rc = exec(db, "BEGIN");
    for (int step = 0; rc == SQLITE_OK && step < kSchemaVersion; ++step)
        rc = exec(db, kMigrations[step]);
    if (rc == SQLITE_OK)
        rc = exec(db, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
    if (rc == SQLITE_OK)
        rc = exec(db, "COMMIT");
    const Why why = rc == SQLITE_OK ? Why{} : plainWhy(db, rc);
    if (sqlite3_close(db) != SQLITE_OK && why.zh.empty())
        return {"无法写完新的记录文件", "cannot finish writing a fresh records file"};
    if (!why.zh.empty()) {
        std::remove(temp.c_str());
        const Why notWritable = whyNotWritable(path);
        return notWritable.zh.empty() ? why : notWritable;
    }
    const bool linked = link(temp.c_str(), path.c_str()) == 0 || errno == EEXIST;
    std::remove(temp.c_str());
    if (linked)
        return {};
    return {"无法把新的记录文件放到位", "cannot put a fresh records file in place"};
}

bool Store::setUp(std::string& why)
{
    sqlite3_busy_timeout(db_, 2000);
    exec(db_, "PRAGMA cache_size=-512"); // KiB: the game's writes are small
    int rc = SQLITE_OK;
    int v = 0;
    const auto unwritable = [&](int code) {
        status_.state = StoreStatus::State::Unwritable;
        const Why w = plainWhy(db_, code);
        why = w.zh;
        whyEnglish_ = w.en;
        return false;
    };
    {
        Statement version(db_, "PRAGMA user_version");
        rc = version.ok() ? version.step() : version.prepareError();
        if (isDamage(rc)) {
            why = "不是能读的数据库文件";
            return false;
        }
        if (rc != SQLITE_ROW)
            return unwritable(rc);
        v = static_cast<int>(version.integer(0));
    }
    {
        Statement check(db_, "PRAGMA quick_check");
        rc = check.ok() ? check.step() : check.prepareError();
        if (isDamage(rc) || (rc == SQLITE_ROW && check.text(0) != "ok")) {
            why = "文件已损坏";
            return false;
        }
    }
    if (v > kSchemaVersion) {
        status_.state = StoreStatus::State::Newer;
        return false;
    }
    if (v == 0) {
        Statement tables(db_, "SELECT count(*) FROM sqlite_master");
        if (!tables.ok() || tables.step() != SQLITE_ROW || tables.integer(0) != 0) {
            why = "这是别的程序的数据库文件";
            return false;
        }
    }
    // Nothing is written to a file, nor migrated, before it is known to be
    // the game's own.
    if (v > 0 && !layoutOf(db_, v)) {
        why = "表的结构不是本游戏的";
        return false;
    }
    {
        Statement wal(db_, "PRAGMA journal_mode=WAL");
        rc = wal.ok() ? wal.step() : wal.prepareError();
        if (rc != SQLITE_ROW || wal.text(0) != "wal")
            return unwritable(rc == SQLITE_ROW ? SQLITE_READONLY : rc);
    }
    exec(db_, "PRAGMA foreign_keys=ON");
    exec(db_, "PRAGMA synchronous=NORMAL"); // with the log: safe across a crash of the program
    if (v < kSchemaVersion) {
        rc = exec(db_, "BEGIN IMMEDIATE");
        int from = v; // another process may have made the tables meanwhile
        if (rc == SQLITE_OK) {
            Statement again(db_, "PRAGMA user_version");
            if (again.ok() && again.step() == SQLITE_ROW)
                from = static_cast<int>(again.integer(0));
        }
        for (int step = from; rc == SQLITE_OK && step < kSchemaVersion; ++step)
            rc = exec(db_, kMigrations[step]);
        if (rc == SQLITE_OK)
            rc = exec(db_, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
        if (rc == SQLITE_OK)
            rc = exec(db_, "COMMIT");
        if (rc != SQLITE_OK) {
            exec(db_, "ROLLBACK");
            return unwritable(rc);
        }
    }
    if (!layoutOf(db_, kSchemaVersion)) {
        why = "表的结构不是本游戏的";
        return false;
    }
    return true;
}

void Store::openToRead(const std::string& path)
{
    closeDb();
    status_ = {};
    path_ = path;
    if (sqlite3_open_v2(readOnlyUri(path).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        closeDb();
        status_.state = StoreStatus::State::Unwritable;
        status_.why = "无法打开记录文件";
        status_.diagnostic = "luokapo: cannot open the records file " + path;
        return;
    }
    sqlite3_busy_timeout(db_, 2000);
    Statement probe(db_, "SELECT count(*) FROM games");
    if (!probe.ok() || probe.step() != SQLITE_ROW) {
        closeDb();
        status_.state = StoreStatus::State::Unwritable;
        status_.why = "记录文件读不出来";
        status_.diagnostic = "luokapo: cannot read the records file " + path;
        return;
    }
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
    static const std::int64_t ownerStart = startOf(getpid());
    Row& row = rows_[token];
    int rc = exec(db_, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) {
        Statement s(db_, row.id == 0 ? "INSERT INTO games (began, ended, end_kind, score, highest, ticks, level, "
                                       "rings, missed, onset, press, carried, owner_pid, owner_start) "
                                       "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"
                                     : "UPDATE games SET began=?, ended=?, end_kind=?, score=?, highest=?, "
                                       "ticks=?, level=?, rings=?, missed=?, onset=?, press=?, carried=? "
                                       "WHERE id=?");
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
        if (row.id == 0) {
            s.bind(13, getpid());
            s.bind(14, ownerStart);
        } else {
            s.bind(13, row.id);
        }
        rc = s.ok() ? s.step() : s.prepareError();
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        const std::int64_t id = row.id ? row.id : sqlite3_last_insert_rowid(db_);
        Statement hit(db_, "INSERT INTO hits (game_id, seq, reaction_ms, cell) VALUES (?,?,?,?)");
        for (std::size_t i = row.hitsWritten; rc == SQLITE_OK && i < r.hits.size(); ++i) {
            hit.bind(1, id);
            hit.bind(2, static_cast<std::int64_t>(i));
            if (r.hits[i])
                hit.bind(3, *r.hits[i]);
            else
                hit.bindNull(3);
            if (i < r.cells.size() && r.cells[i])
                hit.bind(4, *r.cells[i]);
            else
                hit.bindNull(4);
            rc = hit.step();
            rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
            hit.reset();
        }
        if (rc == SQLITE_OK)
            rc = exec(db_, "COMMIT");
        if (rc == SQLITE_OK) {
            row.id = id;
            row.hitsWritten = r.hits.size();
        }
    }
    if (rc != SQLITE_OK) {
        const Why sqliteWhy = plainWhy(db_, rc);
        exec(db_, "ROLLBACK");
        const Why notWritable = (rc & 0xff) == SQLITE_READONLY ? whyNotWritable(path_) : Why{};
        const Why& why = notWritable.zh.empty() ? sqliteWhy : notWritable;
        status_.why = "成绩没能写入：" + why.zh;
        status_.diagnostic = "luokapo: a game could not be recorded in " + path_ + ": " + why.en;
        return false;
    }
    if (status_.why.rfind("成绩没能写入", 0) == 0) {
        status_.why.clear(); // writing works again
        status_.diagnostic.clear();
    }
    return true;
}

std::vector<GameRecord> Store::games() const
{
    std::vector<GameRecord> out;
    if (!db_)
        return out;
    // A file of an earlier version, only read, lacks the later columns: they
    // read as the migration would fill them.
    const auto has = [this](const char* table, const char* column) {
        Statement c(db_, (std::string("SELECT 1 FROM pragma_table_info('") + table + "') WHERE name = ?").c_str());
        c.bind(1, column);
        return c.ok() && c.step() == SQLITE_ROW;
    };
    const auto columnOr = [&](const char* table, const char* column, const char* otherwise) {
        return std::string(has(table, column) ? column : otherwise);
    };
    std::unordered_map<std::int64_t, std::size_t> index;
    Statement g(db_, ("SELECT id, began, ended, end_kind, score, highest, ticks, level, rings, missed, owner_pid, "
                      "owner_start, "
                      + columnOr("games", "onset", "'delivered'") + ", " + columnOr("games", "press", "NULL") + ", "
                      + columnOr("games", "carried", "0") + " FROM games ORDER BY began, id")
                         .c_str());
    while (g.ok() && g.step() == SQLITE_ROW) {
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
        r.score = static_cast<int>(g.integer(4));
        r.highest = static_cast<int>(g.integer(5));
        r.ticks = static_cast<int>(g.integer(6));
        r.level = static_cast<int>(g.integer(7));
        r.rings = static_cast<int>(g.integer(8));
        r.missed = static_cast<int>(g.integer(9));
        r.onset = onsetFromName(g.text(12)).value_or(Onset::Delivered);
        if (!g.isNull(13))
            r.pressStamped = g.text(13) == "event";
        r.carried = static_cast<int>(g.integer(14));
        index.emplace(g.integer(0), out.size());
        out.push_back(std::move(r));
    }
    // The hits come game by game: one lookup for each game, not each hit.
    Statement h(db_, ("SELECT game_id, coalesce(reaction_ms, -1), coalesce("
                      + columnOr("hits", "cell", "NULL") + ", 0) FROM hits ORDER BY game_id, seq")
                         .c_str());
    std::int64_t lastId = -1;
    GameRecord* game = nullptr;
    while (h.ok() && h.step() == SQLITE_ROW) {
        if (const std::int64_t id = h.integer(0); id != lastId) {
            lastId = id;
            const auto it = index.find(id);
            game = it == index.end() ? nullptr : &out[it->second];
        }
        if (!game)
            continue;
        const std::int64_t ms = h.integer(1), cell = h.integer(2);
        game->hits.push_back(ms >= 0 ? std::optional<int>(static_cast<int>(ms)) : std::nullopt);
        game->cells.push_back(cell > 0 ? std::optional<int>(static_cast<int>(cell)) : std::nullopt);
    }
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
