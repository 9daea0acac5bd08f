// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// Writes the records on a thread of its own, so that play never waits on the
// disk. Records handed in are queued (only the newest state of each game is
// kept while it waits) and written in order; the store is opened on that
// thread when `start` is called. A game whose write fails (a full disk, a
// file held busy) waits, in order, and is written before anything after it,
// at the next write and at the end, once writing works again. Reads for the records window run there too,
// after every write handed in before them. The history is read through once,
// when the file has opened and nothing waits to be written, into a digest of
// a few bytes a game that is kept up as games are written; it is read again
// only when another program has changed the file.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "recording/tracker.h"
#include "stats/keptdigest.h"
#include "store/store.h"

namespace luokapo::recording {

struct Snapshot {
    store::StoreStatus status;
    // Every finished game, oldest first, as the records window shows them:
    // the recorder's own digest, shared and never changed once handed out.
    std::shared_ptr<const stats::Digest> digest = std::make_shared<const stats::Digest>();
};

class Recorder final : public Sink {
public:
    // The writes of a game still running reach the disk at most `syncEvery`
    // after they were handed in: a power cut costs no more of it.
    explicit Recorder(std::string path, std::chrono::milliseconds syncEvery = std::chrono::seconds(10));
    ~Recorder() override; // writes what is queued, then stops

    // Opens the store, on the writer's thread. Until then records wait; the
    // first record handed in, read or query starts it too.
    void start();

    void save(std::uint64_t game, const record::GameRecord& record) override;

    // Waits until everything handed in so far is written, at most `bound`.
    // True when it all was.
    bool flush(std::chrono::milliseconds bound);

    // The end of the program: writes everything handed in, then closes the
    // file, leaving it whole and on its own, waiting for the disk at most
    // `bound`. Returns how many games' last states were not written then,
    // the disk too slow or still refusing them (and says on standard error
    // which were lost). Nothing is written after it.
    int finish(std::chrono::milliseconds bound);

    // Reads every game, after the writes queued before; `done` is called on
    // the writer's thread.
    void read(std::function<void(Snapshot)> done);

    // Runs `use` on the writer's thread with the open store, after the
    // writes queued before (a game's page reads the game's course so).
    void query(std::function<void(const store::Store&)> use);

    store::StoreStatus status() const;
    // While a file of an earlier version is moved to this one as it opens:
    // the games done, of how many.
    std::optional<std::pair<std::int64_t, std::int64_t>> moving() const;

private:
    // What the writer thread is handed, in order.
    struct Write {
        std::uint64_t game = 0;
        record::GameRecord record;
    };
    struct Read {
        std::function<void(Snapshot)> done;
    };
    struct Query {
        std::function<void(const store::Store&)> use;
    };
    using Job = std::variant<Write, Read, Query>;

    // The writer thread: the file opened, each job carried out as it comes,
    // the file closed at the end.
    void run();
    void open(store::Store& store);
    // The next job, waited for; none when the recorder stops. While it
    // waits, the digest is made once and a running game's writes are
    // brought to the disk when they are due.
    std::optional<Job> next(store::Store& store);
    // What the writer does while nothing is due, on its own state: false
    // when there is nothing to do.
    bool idleWork(store::Store& store);
    void carryOut(store::Store& store, Write& job);
    void carryOut(store::Store& store, Read& job);
    void carryOut(store::Store& store, Query& job);
    // Everything still waiting is tried once more, what is lost is told,
    // and the file is closed whole.
    void close(store::Store& store);

    // Writes a game's state, after every game still waiting; a state that
    // cannot be written waits after them. True when nothing waits now.
    bool write(store::Store& store, std::uint64_t game, record::GameRecord record);
    // At the end: the games that could not be written, on standard error.
    int tellLost();
    // A problem of the file, once on standard error, in English, as found.
    void tell(const store::StoreStatus& status);
    // The games in the file, as the records window shows them.
    std::shared_ptr<const stats::Digest> digestOf(store::Store& store);

    const std::string path_;
    const std::chrono::milliseconds syncEvery_;
    // When the oldest write not yet on the disk was made (the writer's own).
    std::optional<std::chrono::steady_clock::time_point> unsyncedSince_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    std::uint64_t handedIn_ = 0;
    std::uint64_t done_ = 0;
    bool writing_ = false; // a record is being written now
    bool stopping_ = false;
    bool closing_ = false;
    bool closed_ = false;
    std::atomic<bool> ending_{false}; // the program ends: a long read stops
    store::StoreStatus status_;
    std::optional<std::pair<std::int64_t, std::int64_t>> moving_;
    // The writer thread's own: the digest of the finished games in the file.
    stats::KeptDigest digest_;
    bool built_ = false; // made once while idle; after that, when asked for
    // Games whose write failed, oldest first, each in its newest state.
    std::vector<std::pair<std::uint64_t, record::GameRecord>> unwritten_;
    int lost_ = 0; // games not written when the file closed
    std::string told_; // the last problem told on standard error
    std::thread thread_;
};

} // namespace luokapo::recording
