// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "recorder.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace luokapo::records {

Recorder::Recorder(std::string path, std::chrono::milliseconds syncEvery)
    : path_(std::move(path))
    , syncEvery_(syncEvery)
{
}

Recorder::~Recorder()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void Recorder::start()
{
    if (!thread_.joinable())
        thread_ = std::thread([this] { run(); });
}

void Recorder::save(std::uint64_t game, const GameRecord& record)
{
    {
        std::lock_guard lock(mutex_);
        ++handedIn_;
        // A newer state of a game still waiting replaces it.
        if (!queue_.empty() && !queue_.back().read && !queue_.back().use && queue_.back().game == game) {
            queue_.back().record = record;
            ++done_; // the replaced one counts as written
        } else {
            queue_.push_back({game, record, {}, {}});
        }
    }
    wake_.notify_one();
}

bool Recorder::flush(std::chrono::milliseconds bound)
{
    start();
    std::unique_lock lock(mutex_);
    const std::uint64_t target = handedIn_;
    return idle_.wait_for(lock, bound, [&] { return done_ >= target; });
}

int Recorder::finish(std::chrono::milliseconds bound)
{
    start();
    std::unique_lock lock(mutex_);
    closing_ = true;
    wake_.notify_one();
    if (idle_.wait_for(lock, bound, [&] { return closed_; }))
        return lost_;
    int lost = writing_ ? 1 : 0;
    for (const Job& job : queue_)
        lost += job.read || job.use ? 0 : 1;
    if (lost == 0)
        return 0; // every game is written; only the closing was slow
    std::fprintf(stderr, "luokapo: the records file %s took more than %lld s to write; %d game%s not recorded\n",
                 path_.c_str(), static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(bound).count()),
                 lost, lost == 1 ? " is" : "s are");
    return lost;
}

void Recorder::read(std::function<void(Snapshot)> done)
{
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({0, {}, std::move(done), {}});
    }
    wake_.notify_one();
}

void Recorder::query(std::function<void(const Store&)> use)
{
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({0, {}, {}, std::move(use)});
    }
    wake_.notify_one();
}

std::shared_ptr<const Digest> Recorder::digestOf(Store& store)
{
    const std::int64_t version = store.dataVersion();
    if (!digest_ || version != seenVersion_) {
        // Read through once, a game at a time: what is kept is the digest.
        digest_ = std::make_shared<Digest>();
        store.eachGame([this](GameRecord& g) {
            digest_->add(std::move(g));
            return true;
        });
        seenVersion_ = version;
    }
    return digest_;
}

std::optional<std::pair<std::int64_t, std::int64_t>> Recorder::moving() const
{
    std::lock_guard lock(mutex_);
    return moving_;
}

StoreStatus Recorder::status() const
{
    std::lock_guard lock(mutex_);
    return status_;
}

void Recorder::run()
{
    Store store;
    // A file of an earlier version is moved to this one as it opens: how
    // far that has come is told to whoever asks meanwhile.
    store.onProgress([this](std::int64_t done, std::int64_t of) {
        std::lock_guard lock(mutex_);
        moving_ = {done, of};
    });
    store.open(path_);
    {
        std::lock_guard lock(mutex_);
        moving_.reset();
    }
    // Each problem once on standard error, in English, as it is found.
    std::string told;
    const auto tell = [&told](const StoreStatus& status) {
        const std::string line = diagnostic(status);
        if (!line.empty() && line != told)
            std::fprintf(stderr, "%s\n", line.c_str());
        told = line;
    };
    tell(store.status());
    {
        std::lock_guard lock(mutex_);
        status_ = store.status();
    }
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            if (!digest_ && !built_ && queue_.empty() && !stopping_ && !closing_ && store.status().problem == std::nullopt) {
                // While nothing waits to be written, the digest the records
                // window shows is made, once, so that the window opens at
                // once (a pass over the games' rows, not their courses:
                // about a tenth of a second for 100 000).
                lock.unlock();
                built_ = true;
                digestOf(store);
                malloc_trim(0); // what the pass took and gave back goes back to the system
                continue;
            }
            const auto due = [&] { return stopping_ || closing_ || !queue_.empty(); };
            if (unsyncedSince_) {
                // A running game's writes not yet on the disk: brought there
                // when they are due, unless something comes first.
                if (!wake_.wait_until(lock, *unsyncedSince_ + syncEvery_, due)) {
                    lock.unlock();
                    store.sync();
                    unsyncedSince_.reset();
                    continue;
                }
            } else {
                wake_.wait(lock, due);
            }
            if (queue_.empty()) {
                // Everything is written, or what could not be is told: the
                // file is closed whole at the end.
                lock.unlock();
                write(store, 0, {}); // a last try for the games waiting
                const int lost = tellLost();
                store.close();
                lock.lock();
                lost_ = lost;
                closed_ = true;
                idle_.notify_all();
                return;
            }
            job = std::move(queue_.front());
            queue_.pop_front();
            writing_ = !job.read && !job.use;
        }
        if (job.read) {
            StoreStatus status = store.status();
            status.setAside = setAsideFiles(path_); // those the player has not deleted
            status.waiting = static_cast<int>(unwritten_.size());
            job.read({std::move(status), digestOf(store)});
            continue;
        }
        if (job.use) {
            job.use(store);
            continue;
        }
        const bool ends = job.record.end.has_value();
        if (write(store, job.game, std::move(job.record)) && store.writable()) {
            // A game's end is synced as it is written, and all before it.
            if (ends)
                unsyncedSince_.reset();
            else if (!unsyncedSince_)
                unsyncedSince_ = std::chrono::steady_clock::now();
            if (unsyncedSince_ && std::chrono::steady_clock::now() - *unsyncedSince_ >= syncEvery_) {
                store.sync();
                unsyncedSince_.reset();
            }
        }
        StoreStatus status = store.status();
        status.waiting = static_cast<int>(unwritten_.size());
        tell(status);
        {
            std::lock_guard lock(mutex_);
            status_ = std::move(status);
            writing_ = false;
            ++done_;
        }
        idle_.notify_all();
    }
}

bool Recorder::write(Store& store, std::uint64_t game, GameRecord record)
{
    if (!store.writable())
        return true; // a file never open to writing was told of as it opened: nothing is kept for it
    if (game != 0) {
        // Its newest state takes its place in the line, or joins the end.
        const auto it = std::find_if(unwritten_.begin(), unwritten_.end(), [game](const auto& w) { return w.first == game; });
        if (it != unwritten_.end())
            it->second = std::move(record);
        else
            unwritten_.emplace_back(game, std::move(record));
    }
    // Oldest first; the first that fails stops the line, so that games
    // reach the file in the order they were played.
    std::size_t done = 0;
    for (; done < unwritten_.size(); ++done) {
        auto& [token, state] = unwritten_[done];
        if (!store.save(token, state))
            break;
        written(store, token, std::move(state));
    }
    unwritten_.erase(unwritten_.begin(), unwritten_.begin() + static_cast<std::ptrdiff_t>(done));
    return unwritten_.empty();
}

void Recorder::written(Store& store, std::uint64_t game, GameRecord record)
{
    if (!record.end)
        return;
    // The file now holds this game finished: so does the digest (a copy of
    // it, while a window still shows the one handed out). A game finished
    // before and written again (a time that came late) has the digest read
    // afresh when next asked for.
    if (!ended_.insert(game).second) {
        digest_.reset();
    } else if (digest_ && addsUp(record)) {
        if (digest_.use_count() > 1)
            digest_ = std::make_shared<Digest>(*digest_);
        record.events = {};
        record.id.value = store.idOf(game);
        digest_->add(std::move(record));
    }
}

int Recorder::tellLost()
{
    if (unwritten_.empty())
        return 0;
    std::string which;
    for (const auto& [token, g] : unwritten_) {
        char line[160];
        const std::time_t began = g.began;
        std::tm local{};
        localtime_r(&began, &local);
        char when[32];
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
        std::snprintf(line, sizeof line, "%sthe game begun %s (score %d, %d ticks%s)", which.empty() ? "" : "; ", when,
                      g.score, g.ticks, g.end ? "" : ", unfinished");
        which += line;
    }
    const int n = static_cast<int>(unwritten_.size());
    std::fprintf(stderr, "luokapo: %d game%s could not be written to the records file %s and %s lost: %s\n", n,
                 n == 1 ? "" : "s", path_.c_str(), n == 1 ? "is" : "are", which.c_str());
    unwritten_.clear();
    return n;
}

} // namespace luokapo::records
