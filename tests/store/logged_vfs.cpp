// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "logged_vfs.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace luokapo::test {
namespace {

// Keeps a log of changes to the files directly in one folder and makes crash states from it.
// SQLite's calls enter through the v functions and the x methods, which forward to the previous
// default file system and log what succeeded; the C functions at the end do the same for names.
// Both reach the one live LoggedVfs through `current`, which its constructor sets and its
// destructor clears, so it must exist before the databases to be logged are opened. Later, replay
// splits the log into synced bytes and pending operations, and crashState draws which of the
// pending ones land.
LoggedVfs* current = nullptr;
sqlite3_vfs* realVfs = nullptr;

// The handle SQLite holds. It passes around a pointer to `base`, which every method casts back to
// File, so `base` has to stay the first member.
struct File {
    sqlite3_file base;
    // Points just behind this struct, into the same block SQLite allocated, so it is never freed
    // here.
    sqlite3_file* real;
    std::string* name; // in the folder; null: not logged
};

sqlite3_file* realOf(sqlite3_file* f)
{
    return reinterpret_cast<File*>(f)->real;
}

// Does nothing for a handle without a name or when no LoggedVfs is alive. Callers come here only
// after the real call returned SQLITE_OK, so a failed operation leaves no trace in the log.
void note(sqlite3_file* f, DiskOp::Kind kind, std::int64_t offset = 0, std::string bytes = {})
{
    const File* file = reinterpret_cast<File*>(f);
    if (file->name && current)
        current->record({kind, *file->name, offset, std::move(bytes)});
}

// The name belongs to the handle and is freed whatever the real close returns, since SQLite does
// not use a handle again after closing it.
int xClose(sqlite3_file* f)
{
    File* file = reinterpret_cast<File*>(f);
    const int rc = file->real->pMethods ? file->real->pMethods->xClose(file->real) : SQLITE_OK;
    delete file->name;
    file->name = nullptr;
    return rc;
}
int xRead(sqlite3_file* f, void* out, int n, sqlite3_int64 at)
{
    return realOf(f)->pMethods->xRead(realOf(f), out, n, at);
}
int xWrite(sqlite3_file* f, const void* in, int n, sqlite3_int64 at)
{
    const int rc = realOf(f)->pMethods->xWrite(realOf(f), in, n, at);
    // The bytes are copied because SQLite's buffer is only good for the length of this call.
    if (rc == SQLITE_OK)
        note(f, DiskOp::Kind::Write, at, std::string(static_cast<const char*>(in), static_cast<std::size_t>(n)));
    return rc;
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    // The new size travels in the operation's offset field, which is where apply looks for it.
    const int rc = realOf(f)->pMethods->xTruncate(realOf(f), size);
    if (rc == SQLITE_OK)
        note(f, DiskOp::Kind::Truncate, size);
    return rc;
}
int xSync(sqlite3_file* f, int flags)
{
    // The flags are not kept: a full and a normal sync look the same to replay.
    const int rc = realOf(f)->pMethods->xSync(realOf(f), flags);
    if (rc == SQLITE_OK)
        note(f, DiskOp::Kind::Sync);
    return rc;
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int xLock(sqlite3_file* f, int level)
{
    return realOf(f)->pMethods->xLock(realOf(f), level);
}
int xUnlock(sqlite3_file* f, int level)
{
    return realOf(f)->pMethods->xUnlock(realOf(f), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out)
{
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg)
{
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int xSectorSize(sqlite3_file* f)
{
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}
int xDeviceCharacteristics(sqlite3_file* f)
{
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}
// The shared-memory index is rebuilt from the log after a crash; it is
// passed through and not logged.
int xShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out)
{
    return realOf(f)->pMethods->xShmMap(realOf(f), page, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f)
{
    realOf(f)->pMethods->xShmBarrier(realOf(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag);
}

// Version 2: no memory-mapped reads, so every read and write goes through here.
const sqlite3_io_methods methods = {
    2, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock, xFileControl,
    xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap, nullptr, nullptr,
};

// The file's name within the logged folder, or empty.
std::string inFolder(const char* path)
{
    // SQLite opens its temporary files with a null path; they count as outside. The parent must
    // equal the folder exactly: with the folder /tmp/a, /tmp/a/g.db gives g.db, while
    // /tmp/a/b/g.db and a relative path give an empty string.
    if (!path || !current)
        return {};
    const std::filesystem::path p(path);
    if (p.parent_path() != std::filesystem::path(current->folder()))
        return {};
    return p.filename().string();
}

bool isShm(const std::string& name)
{
    // The size is tested first because size() - 4 would wrap around for a shorter name.
    return name.size() >= 4 && name.compare(name.size() - 4, 4, "-shm") == 0;
}

int vOpen(sqlite3_vfs*, sqlite3_filename path, sqlite3_file* f, int flags, int* outFlags)
{
    File* file = reinterpret_cast<File*>(f);
    // Stays null until the real open has succeeded: SQLite calls xClose on any handle whose
    // pMethods is set, even if xOpen failed.
    file->base.pMethods = nullptr;
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->name = nullptr;
    // Must be asked before the real open, which may itself create the file; afterwards a new file
    // could not be told from an old one.
    const bool existed = path && std::filesystem::exists(path);
    const int rc = realVfs->xOpen(realVfs, path, file->real, flags, outFlags);
    if (rc != SQLITE_OK)
        return rc;
    file->base.pMethods = &methods;
    // Opening a file that was already there gives it a name but logs nothing, so replay takes its
    // bytes from the synced files it was handed.
    if (const std::string name = inFolder(path); !name.empty() && !isShm(name)) {
        file->name = new std::string(name);
        if (!existed)
            note(f, DiskOp::Kind::Create);
    }
    return SQLITE_OK;
}
int vDelete(sqlite3_vfs*, const char* path, int syncDir)
{
    const int rc = realVfs->xDelete(realVfs, path, syncDir);
    if (rc == SQLITE_OK && current)
        if (const std::string name = inFolder(path); !name.empty() && !isShm(name))
            current->record({DiskOp::Kind::Delete, name, 0, {}});
    return rc;
}
int vAccess(sqlite3_vfs*, const char* path, int flags, int* out)
{
    return realVfs->xAccess(realVfs, path, flags, out);
}
int vFullPathname(sqlite3_vfs*, const char* path, int n, char* out)
{
    return realVfs->xFullPathname(realVfs, path, n, out);
}
void* vDlOpen(sqlite3_vfs*, const char* path)
{
    return realVfs->xDlOpen(realVfs, path);
}
void vDlError(sqlite3_vfs*, int n, char* out)
{
    realVfs->xDlError(realVfs, n, out);
}
void (*vDlSym(sqlite3_vfs*, void* h, const char* sym))(void)
{
    return realVfs->xDlSym(realVfs, h, sym);
}
void vDlClose(sqlite3_vfs*, void* h)
{
    realVfs->xDlClose(realVfs, h);
}
int vRandomness(sqlite3_vfs*, int n, char* out)
{
    return realVfs->xRandomness(realVfs, n, out);
}
int vSleep(sqlite3_vfs*, int us)
{
    return realVfs->xSleep(realVfs, us);
}
int vCurrentTime(sqlite3_vfs*, double* out)
{
    return realVfs->xCurrentTime(realVfs, out);
}
int vGetLastError(sqlite3_vfs*, int n, char* out)
{
    return realVfs->xGetLastError(realVfs, n, out);
}
int vCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out)
{
    return realVfs->xCurrentTimeInt64(realVfs, out);
}

// Static because SQLite keeps the pointer it is given on registration and does not copy the
// struct.
sqlite3_vfs loggedVfs;

// Changes the bytes only for Write and Truncate; a Create passes through without effect.
void apply(std::string& bytes, const DiskOp& op)
{
    if (op.kind == DiskOp::Kind::Write) {
        const auto end = static_cast<std::size_t>(op.offset) + op.bytes.size();
        // Writing past the end fills the gap with zeros, as a file does: 3 bytes at offset 5 of a
        // 4-byte file make it 8 long, with byte 4 zero.
        if (bytes.size() < end)
            bytes.resize(end, '\0');
        std::copy(op.bytes.begin(), op.bytes.end(), bytes.begin() + op.offset);
    } else if (op.kind == DiskOp::Kind::Truncate) {
        // Cuts or grows; grown space is zeros too.
        bytes.resize(static_cast<std::size_t>(op.offset), '\0');
    }
}

// The unit in which writes are torn and counted.
constexpr std::size_t kSector = 512;

} // namespace

LoggedVfs::LoggedVfs(std::string folder)
    : folder_(std::filesystem::weakly_canonical(folder).string())
{
    // Thrown before anything is registered, so the object already alive goes on undisturbed.
    if (current)
        throw std::logic_error("one logged file system at a time");
    sqlite3_initialize();
    // Has to be looked up before our own is registered as the default, or it would find itself and
    // every call would recurse.
    realVfs = sqlite3_vfs_find(nullptr);
    loggedVfs = {};
    loggedVfs.iVersion = 2;
    // SQLite allocates this many bytes per handle: our struct, then the room the real file system
    // needs for its own, where vOpen points `real`.
    loggedVfs.szOsFile = static_cast<int>(sizeof(File)) + realVfs->szOsFile;
    loggedVfs.mxPathname = realVfs->mxPathname;
    loggedVfs.zName = "luokapo-logged";
    loggedVfs.xOpen = vOpen;
    loggedVfs.xDelete = vDelete;
    loggedVfs.xAccess = vAccess;
    loggedVfs.xFullPathname = vFullPathname;
    loggedVfs.xDlOpen = vDlOpen;
    loggedVfs.xDlError = vDlError;
    loggedVfs.xDlSym = vDlSym;
    loggedVfs.xDlClose = vDlClose;
    loggedVfs.xRandomness = vRandomness;
    loggedVfs.xSleep = vSleep;
    loggedVfs.xCurrentTime = vCurrentTime;
    loggedVfs.xGetLastError = vGetLastError;
    loggedVfs.xCurrentTimeInt64 = vCurrentTimeInt64;
    // Set before registering, so that the first file opened through the new default already finds
    // the folder.
    current = this;
    sqlite3_vfs_register(&loggedVfs, 1);
}

LoggedVfs::~LoggedVfs()
{
    // Registering the real one again with 1 makes it the default once more for databases opened
    // later.
    sqlite3_vfs_unregister(&loggedVfs);
    sqlite3_vfs_register(realVfs, 1);
    current = nullptr;
}

std::vector<DiskOp> LoggedVfs::log() const
{
    // Returns a copy made under the lock, so the caller can walk it while other threads go on
    // recording.
    std::lock_guard lock(mutex_);
    return log_;
}

std::size_t LoggedVfs::size() const
{
    std::lock_guard lock(mutex_);
    return log_.size();
}

void LoggedVfs::record(DiskOp op)
{
    std::lock_guard lock(mutex_);
    log_.push_back(std::move(op));
}

namespace {

// Per file: what is on the disk for sure, and what was done since its last sync.
struct Disk {
    Files durable;
    // Keyed by the file's present name, in the order done; a sync or a delete takes the entry
    // away.
    std::map<std::string, std::vector<DiskOp>> pending;
};

// Runs the first `cut` operations; a cut beyond the end means the whole log. With Create, Write
// "xy" at 0, Sync, Write "z" at 2, all on one file, cut 3 gives durable "xy" and nothing pending;
// cut 4 gives the same with one write pending.
Disk replay(const Files& synced, const std::vector<DiskOp>& log, std::size_t cut)
{
    Disk d{synced, {}};
    for (std::size_t i = 0; i < cut && i < log.size(); ++i) {
        const DiskOp& op = log[i];
        switch (op.kind) {
        case DiskOp::Kind::Create:
        case DiskOp::Kind::Write:
        case DiskOp::Kind::Truncate:
            d.pending[op.file].push_back(op);
            break;
        case DiskOp::Kind::Sync: {
            // Indexing creates the entry, so a file made and synced without a write exists on the
            // disk with no bytes.
            std::string& bytes = d.durable[op.file];
            for (const DiskOp& p : d.pending[op.file])
                apply(bytes, p);
            d.pending.erase(op.file);
            break;
        }
        case DiskOp::Kind::Delete:
            // As SQLite's own crash tests take it: a delete is on the disk at once.
            d.durable.erase(op.file);
            d.pending.erase(op.file);
            break;
        case DiskOp::Kind::Link:
        case DiskOp::Kind::Rename: {
            // So is a name: the file's bytes, synced or not, under it.
            const bool moves = op.kind == DiskOp::Kind::Rename;
            if (const auto it = d.durable.find(op.file); it != d.durable.end()) {
                // Taken out before the erase, which makes the iterator invalid.
                std::string bytes = it->second;
                if (moves)
                    d.durable.erase(it);
                d.durable[op.bytes] = std::move(bytes);
            } else {
                // Nothing synced under the old name, so the new name must not keep the synced
                // bytes of a file it replaced.
                d.durable.erase(op.bytes);
            }
            if (const auto it = d.pending.find(op.file); it != d.pending.end()) {
                std::vector<DiskOp> ops = it->second;
                if (moves)
                    d.pending.erase(it);
                // Each operation carries its file's name too and must agree with the key it is now
                // kept under.
                for (DiskOp& o : ops)
                    o.file = op.bytes;
                d.pending[op.bytes] = std::move(ops);
            } else {
                d.pending.erase(op.bytes);
            }
            break;
        }
        }
    }
    return d;
}

} // namespace

Files crashState(const Files& synced, const std::vector<DiskOp>& log, std::size_t cut, std::mt19937* draw)
{
    Disk d = replay(synced, log, cut);
    // The synced bytes are the base; pending operations are laid over them below, or left out
    // entirely without `draw`.
    Files files = d.durable;
    if (!draw)
        return files;
    for (auto& [name, ops] : d.pending) {
        const bool made = std::any_of(ops.begin(), ops.end(), [](const DiskOp& op) { return op.kind == DiskOp::Kind::Create; });
        // One time in four, and only for a file that was created in the log and has no synced
        // bytes.
        if (made && !files.count(name) && (*draw)() % 4 == 0)
            continue; // never synced: its name did not reach the disk
        // Creates the file if it has none yet, so it can be there but empty when all its
        // operations are lost.
        std::string& bytes = files[name];
        // Not yet synced writes may land in any order.
        if ((*draw)() % 2)
            std::shuffle(ops.begin(), ops.end(), *draw);
        for (const DiskOp& op : ops) {
            // 0 loses the operation, 1 lands it whole, 2 tears it. Only a write can be torn, so
            // for a Create or Truncate 2 also means whole.
            const unsigned how = (*draw)() % 3;
            if (how == 0)
                continue; // lost
            if (how == 1 || op.kind != DiskOp::Kind::Write) {
                apply(bytes, op);
                continue;
            }
            // Torn: some of its sectors land, others do not.
            for (std::size_t at = 0; at < op.bytes.size(); at += kSector) {
                if ((*draw)() % 2)
                    continue;
                // Pieces are counted from the start of the write, and substr shortens the last:
                // 1300 bytes give 512, 512 and 276. If only the second half of a 1024-byte write
                // to an empty file lands, apply leaves 512 zeros before it.
                apply(bytes, {DiskOp::Kind::Write, name, op.offset + static_cast<std::int64_t>(at),
                              op.bytes.substr(at, kSector)});
            }
        }
    }
    return files;
}

std::size_t unsyncedSectors(const std::vector<DiskOp>& log, std::size_t cut)
{
    // The starting files can be left empty because pending operations come from the log alone.
    const Disk d = replay({}, log, cut);
    std::size_t sectors = 0;
    for (const auto& [name, ops] : d.pending)
        for (const DiskOp& op : ops)
            sectors += op.kind == DiskOp::Kind::Write ? (op.bytes.size() + kSector - 1) / kSector : 1;
    return sectors;
}

// The game's own names for its files, on their way to the C library: logged
// when they are in the folder, whatever calls them.
namespace {

// Goes by the old name: if that is outside the folder or is the shared-memory file, nothing is
// logged. The new name ends up in the operation's bytes.
void noteName(DiskOp::Kind kind, const char* from, const char* to = nullptr)
{
    if (!current)
        return;
    const std::string name = inFolder(from);
    if (name.empty() || isShm(name))
        return;
    current->record({kind, name, 0, to ? inFolder(to) : std::string()});
}

template <typename F>
F real(const char* name)
{
    // RTLD_NEXT looks behind this program's own definition to the C library's; calling the
    // function by name would come straight back here.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

} // namespace luokapo::test

using luokapo::test::DiskOp;
using luokapo::test::noteName;

extern "C" int link(const char* from, const char* to) noexcept
{
    // Static, so the lookup happens once, on the first call.
    static const auto next = luokapo::test::real<int (*)(const char*, const char*)>("link");
    const int rc = next(from, to);
    if (rc == 0)
        noteName(DiskOp::Kind::Link, from, to);
    return rc;
}

extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) noexcept
{
    static const auto next = luokapo::test::real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    const int rc = next(fromDir, from, toDir, to, flags);
    // With a directory handle the path would be relative to that directory, and inFolder could not
    // place it, so only calls on the working directory are logged.
    if (rc == 0 && fromDir == AT_FDCWD && toDir == AT_FDCWD)
        noteName(DiskOp::Kind::Rename, from, to);
    return rc;
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    static const auto next = luokapo::test::real<int (*)(const char*, const char*)>("rename");
    const int rc = next(from, to);
    if (rc == 0)
        noteName(DiskOp::Kind::Rename, from, to);
    return rc;
}

extern "C" int unlink(const char* path) noexcept
{
    static const auto next = luokapo::test::real<int (*)(const char*)>("unlink");
    // On failure nothing more is called, so the caller sees errno as the C library left it. Should
    // vDelete log the same removal as well, the second erase in replay finds nothing.
    const int rc = next(path);
    if (rc == 0)
        noteName(DiskOp::Kind::Delete, path);
    return rc;
}

extern "C" int remove(const char* path) noexcept
{
    static const auto next = luokapo::test::real<int (*)(const char*)>("remove");
    const int rc = next(path);
    if (rc == 0)
        noteName(DiskOp::Kind::Delete, path);
    return rc;
}
