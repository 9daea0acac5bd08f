// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "recorder.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace luokapo::recording {

Recorder::Recorder(std::string path, std::chrono::milliseconds syncEvery)
    : path_(std::move(path))
    , syncEvery_(syncEvery)
{
}

Recorder::~Recorder()
{
    ending_ = true; // a read (a history being read through) stops at once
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

void Recorder::save(std::uint64_t game, const record::GameRecord& record)
{
    {
        std::lock_guard lock(mutex_);
        ++handedIn_;
        // A newer state of a game still waiting replaces it.
        Write* waiting = queue_.empty() ? nullptr : std::get_if<Write>(&queue_.back());
        if (waiting && waiting->game == game) {
            waiting->record = record;
            ++done_; // the replaced one counts as written
        } else {
            queue_.push_back(Write{game, record});
        }
    }
    wake_.notify_one();
    start();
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
    if (!thread_.joinable())
        return 0; // nothing was ever handed in or asked for: the file was never opened
    std::unique_lock lock(mutex_);
    closing_ = true;
    wake_.notify_one();
    if (idle_.wait_for(lock, bound, [&] { return closed_; }))
        return lost_;
    int lost = writing_ ? 1 : 0;
    for (const Job& job : queue_)
        lost += std::holds_alternative<Write>(job) ? 1 : 0;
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
        queue_.push_back(Read{std::move(done)});
    }
    wake_.notify_one();
    start();
}

void Recorder::query(std::function<void(const store::Store&)> use)
{
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(Query{std::move(use)});
    }
    wake_.notify_one();
    start();
}

std::shared_ptr<const stats::Digest> Recorder::digestOf(store::Store& store)
{
    return digest_.of(store.dataVersion(), [&store](const auto& take) { store.eachGame(take); });
}

std::optional<std::pair<std::int64_t, std::int64_t>> Recorder::moving() const
{
    std::lock_guard lock(mutex_);
    return moving_;
}

store::StoreStatus Recorder::status() const
{
    std::lock_guard lock(mutex_);
    return status_;
}

void Recorder::run()
{
    store::Store store;
    open(store);
    while (std::optional<Job> job = next(store))
        std::visit([&](auto& j) { carryOut(store, j); }, *job);
    close(store);
}

void Recorder::open(store::Store& store)
{
    store.stopReadingWhen(&ending_);
    // A file of an earlier version is moved to this one as it opens: how
    // far that has come is told to whoever asks meanwhile.
    store.onProgress([this](std::int64_t done, std::int64_t of) {
        std::lock_guard lock(mutex_);
        moving_ = {done, of};
    });
    store.open(path_);
    tell(store.status());
    std::lock_guard lock(mutex_);
    moving_.reset();
    status_ = store.status();
}

std::optional<Recorder::Job> Recorder::next(store::Store& store)
{
    std::unique_lock lock(mutex_);
    const auto due = [&] { return stopping_ || closing_ || !queue_.empty(); };
    while (!due()) {
        lock.unlock();
        const bool worked = idleWork(store);
        lock.lock();
        if (worked)
            continue;
        if (!unsyncedSince_) {
            wake_.wait(lock, due);
            break;
        }
        // A running game's writes not yet on the disk: brought there when
        // they are due, unless something comes first.
        if (wake_.wait_until(lock, *unsyncedSince_ + syncEvery_, due))
            break;
        lock.unlock();
        store.sync();
        unsyncedSince_.reset();
        lock.lock();
    }
    if (queue_.empty())
        return std::nullopt; // the end: everything handed in is done
    Job job = std::move(queue_.front());
    queue_.pop_front();
    writing_ = std::holds_alternative<Write>(job);
    return job;
}

bool Recorder::idleWork(store::Store& store)
{
    if (digest_.made() || built_ || store.status().problem)
        return false;
    // While nothing waits to be written, the digest the records window
    // shows is made, once, so that the window opens at once (a pass over
    // the games' rows, not their courses: about a tenth of a second for
    // 100 000).
    built_ = true;
    digestOf(store);
    malloc_trim(0); // what the pass took and gave back goes back to the system
    return true;
}

void Recorder::carryOut(store::Store& store, Read& job)
{
    store::StoreStatus status = store.status();
    status.setAside = store::setAsideFiles(store.path()); // those the player has not deleted
    status.waiting = static_cast<int>(unwritten_.size());
    job.done({std::move(status), digestOf(store)});
}

void Recorder::carryOut(store::Store& store, Query& job)
{
    job.use(store);
}

void Recorder::carryOut(store::Store& store, Write& job)
{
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
    store::StoreStatus status = store.status();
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

void Recorder::close(store::Store& store)
{
    // Everything is written, or what could not be is told: the file is
    // closed whole at the end.
    write(store, 0, {}); // a last try for the games waiting
    const int lost = tellLost();
    store.close();
    std::lock_guard lock(mutex_);
    lost_ = lost;
    closed_ = true;
    idle_.notify_all();
}

void Recorder::tell(const store::StoreStatus& status)
{
    const std::string line = diagnostic(status);
    if (!line.empty() && line != told_)
        std::fprintf(stderr, "%s\n", line.c_str());
    told_ = line;
}

bool Recorder::write(store::Store& store, std::uint64_t game, record::GameRecord record)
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
        const std::int64_t id = store.idOf(token);
        digest_.written(token, std::move(state), id);
    }
    unwritten_.erase(unwritten_.begin(), unwritten_.begin() + static_cast<std::ptrdiff_t>(done));
    return unwritten_.empty();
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

} // namespace luokapo::recording
