// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "recorder.h"

#include <cstdio>

namespace luokapo::records {

Recorder::Recorder(std::string path)
    : path_(std::move(path))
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
        if (!queue_.empty() && !queue_.back().read && queue_.back().game == game) {
            queue_.back().record = record;
            ++done_; // the replaced one counts as written
        } else {
            queue_.push_back({game, record, {}});
        }
    }
    wake_.notify_one();
}

bool Recorder::flush(std::chrono::milliseconds bound)
{
    std::unique_lock lock(mutex_);
    if (!thread_.joinable())
        return queue_.empty();
    const std::uint64_t target = handedIn_;
    return idle_.wait_for(lock, bound, [&] { return done_ >= target; });
}

void Recorder::read(std::function<void(Snapshot)> done)
{
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({0, {}, std::move(done)});
    }
    wake_.notify_one();
}

StoreStatus Recorder::status() const
{
    std::lock_guard lock(mutex_);
    return status_;
}

void Recorder::run()
{
    Store store;
    std::string diagnostics;
    store.open(path_, &diagnostics);
    if (!diagnostics.empty())
        std::fprintf(stderr, "%s\n", diagnostics.c_str());
    {
        std::lock_guard lock(mutex_);
        status_ = store.status();
    }
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty())
                return; // stopping, and everything is written
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        if (job.read) {
            job.read({store.status(), store.games()});
            continue;
        }
        store.save(job.game, job.record);
        {
            std::lock_guard lock(mutex_);
            status_ = store.status();
            ++done_;
        }
        idle_.notify_all();
    }
}

} // namespace luokapo::records
