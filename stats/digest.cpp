// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "digest.h"

#include <algorithm>
#include <cstdint>
#include <cmath>

namespace luokapo::stats {

// Keeps a running summary of a game history, so that figures can be asked for without going back
// to the games. Each time is counted under its millisecond, and medians, quantiles and bins come
// from walking those counts in order. A game added updates the counts, its chart point, its board
// and the two short lists, all tied together by its index in the order played. Games must
// therefore be added in that order, as the running median, the bests and the boards build on the
// ones before.
TimeCounts TimeCounts::of(const std::vector<int>& times)
{
    TimeCounts c;
    for (const int t : times)
        c.add(t);
    return c;
}

Digest digestOf(const std::vector<record::GameRecord>& games)
{
    Digest d;
    for (const record::GameRecord& g : games)
        d.add(g);
    return d;
}

void TimeCounts::add(int ms)
{
    // With kDense at 4096, 4095 goes in the array and 4096 in the map. The array is allocated at
    // the first time that needs it, so an unused counter stays small.
    if (ms >= 0 && ms < kDense) {
        if (dense_.empty())
            dense_.assign(kDense, 0);
        ++dense_[static_cast<std::size_t>(ms)];
    } else {
        ++sparse_[ms];
    }
    ++total_;
}

// Calls `f` with a time and its count, in rising order, until it returns false. The map holds only
// times below 0 or from kDense up, so its two parts fit on either side of the array.
template <typename F>
void TimeCounts::inOrder(F&& f) const
{
    // Negative times (none a game makes) first, then the array, then the rest.
    auto it = sparse_.begin();
    for (; it != sparse_.end() && it->first < 0; ++it)
        if (!f(it->first, it->second))
            return;
    for (std::size_t ms = 0; ms < dense_.size(); ++ms)
        if (dense_[ms] && !f(static_cast<int>(ms), static_cast<long long>(dense_[ms])))
            return;
    for (; it != sparse_.end(); ++it)
        if (!f(it->first, it->second))
            return;
}

std::optional<int> TimeCounts::fastest(int from) const
{
    std::optional<int> first;
    inOrder([&first, from](int ms, long long) {
        if (ms < from)
            return true;
        first = ms;
        return false;
    });
    return first;
}

// Skips whole counts until `k` falls inside one. With 200 ms twice and 210 ms three times, k = 3
// passes the first two, leaving 1, which is under 3: the answer is 210. A `k` past the end gives
// the slowest time, and no times give 0.
int TimeCounts::at(long long k) const
{
    int found = 0;
    inOrder([&](int ms, long long n) {
        found = ms;
        if (k < n)
            return false;
        k -= n;
        return true;
    });
    return found;
}

std::optional<int> TimeCounts::quantile(double q) const
{
    if (total_ == 0)
        return std::nullopt;
    // For q = 0.5 of 5 times the rank is ceil(2.5) = 3, so place 2 from 0. A `q` of 0 gives rank
    // 0, which is held to the first place.
    const auto rank = static_cast<long long>(std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(total_)));
    return at(std::max(0LL, rank - 1));
}

// The range must not be empty. Places 0 to 5 give the time at 2; places 0 to 4 give the mean of
// those at 1 and 2.
double TimeCounts::medianOf(long long from, long long to) const
{
    const long long n = to - from, mid = from + n / 2;
    const double upper = at(mid);
    return n % 2 ? upper : (at(mid - 1) + upper) / 2.0;
}

std::optional<double> TimeCounts::median() const
{
    return total_ == 0 ? std::nullopt : std::optional<double>(medianOf(0, total_));
}

std::optional<Spread> TimeCounts::spread() const
{
    if (total_ < 4)
        return std::nullopt;
    // As spread() splits the times: the middle one, when there is one, in
    // neither half.
    Spread s;
    // Five times split into places 0–1 and 3–4, leaving out place 2; four split into 0–1 and 2–3.
    s.q1 = medianOf(0, total_ / 2);
    s.q3 = medianOf((total_ + 1) / 2, total_);
    s.median = medianOf(0, total_);
    return s;
}

std::vector<int> TimeCounts::bins(int width) const
{
    std::vector<int> out;
    inOrder([&out, width](int ms, long long n) {
        // At width 20, 205 ms falls in bin 10. Negative times count in bin 0, and bins skipped
        // over hold 0. The width must be above zero.
        const auto i = static_cast<std::size_t>(std::max(ms, 0) / width);
        if (i >= out.size())
            out.resize(i + 1, 0);
        out[i] += static_cast<int>(n);
        return true;
    });
    return out;
}

void Digest::add(record::GameRecord game)
{
    const std::size_t index = ids_.size();
    hits_ += static_cast<int>(game.hits.size());
    // Done while the game still holds its events, which are dropped further down before it is
    // stored.
    measures_.add(game);
    std::vector<int> times;
    times.reserve(game.hits.size());
    for (std::size_t i = 0; i < game.hits.size(); ++i) {
        if (!game.hits[i])
            continue;
        times.push_back(*game.hits[i]);
        all_.add(*game.hits[i]);
        // Cells are numbered from 1 here, so cell 9 is cells_[8]. A timed hit without a valid cell
        // still counts in all_.
        if (i < game.cells.size() && game.cells[i] && *game.cells[i] >= 1 && *game.cells[i] <= 9)
            cells_[static_cast<std::size_t>(*game.cells[i] - 1)].add(*game.hits[i]);
    }
    // Taken before `times` is moved into the median, as its size can't be relied on afterwards.
    const std::size_t timed = times.size();
    const std::optional<double> m = median(std::move(times));
    const std::optional<double> running = running_.next(m);
    const float none = std::nanf("");
    points_.push_back({m ? static_cast<float>(*m) : none, running ? static_cast<float>(*running) : none, game.score,
                       static_cast<std::uint32_t>(std::clamp<std::int64_t>(game.began, 0, UINT32_MAX))});
    ids_.push_back(game.id.value);
    addBoard(game);

    const NewBest best = bests_.next(game, timed, m);
    game.events = {};
    const auto before = [](const Kept& a, const Kept& b) { return ranksBefore(a.game, a.index, b.game, b.index); };
    if (game.end == record::End::TimeUp) {
        Kept candidate{index, game, best, m};
        if (best_.size() < 10 || before(candidate, best_.back())) {
            // std::move is only a cast here: the search reads the candidate intact, and insert
            // moves it afterwards, whichever argument is evaluated first.
            best_.insert(std::upper_bound(best_.begin(), best_.end(), candidate, before), std::move(candidate));
            if (best_.size() > 10)
                best_.pop_back();
        }
    }
    recent_.push_back({index, std::move(game), best, m});
    if (recent_.size() > kRecentKept)
        recent_.pop_front();
}

// Adds exactly one entry to boards_ on every path, keeping it in step with points_ and ids_. If a
// run's games have 30, 28 and 25 ticks, their boards are 0, 30 and 58.
void Digest::addBoard(const record::GameRecord& game)
{
    const record::GameRecord::FileId& id = game.id;
    if (id.ownerPid == 0) {
        boards_.push_back(kNoBoard);
        return;
    }
    // The start is compared as well as the pid, because a system can give the same pid to a later
    // process.
    auto run = std::find_if(runs_.begin(), runs_.end(),
                            [&id](const Run& r) { return r.pid == id.ownerPid && r.start == id.ownerStart; });
    if (run == runs_.end()) {
        constexpr std::size_t kRunsKept = 8;
        if (runs_.size() == kRunsKept)
            runs_.erase(runs_.begin());
        runs_.push_back({id.ownerPid, id.ownerStart, 0});
        // Found again after push_back, which may have moved the vector's storage.
        run = runs_.end() - 1;
    }
    boards_.push_back(game.ticks > 0 ? run->ticks : kNoBoard);
    run->ticks += static_cast<std::uint32_t>(std::max(game.ticks, 0));
}

std::optional<std::uint32_t> Digest::boardOf(std::size_t index) const
{
    if (index >= boards_.size() || boards_[index] == kNoBoard)
        return std::nullopt;
    return boards_[index];
}

std::vector<std::size_t> Digest::onBoard(std::uint32_t board, std::size_t count) const
{
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < boards_.size(); ++i)
        if (boards_[i] == board && board != kNoBoard)
            found.push_back(i);
    // Equal scores fall back on the index, so the order is fixed and the earlier game comes first.
    const auto better = [this](std::size_t a, std::size_t b) {
        return points_[a].score != points_[b].score ? points_[a].score > points_[b].score : a < b;
    };
    const std::size_t kept = std::min(count, found.size());
    std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(kept), found.end(), better);
    found.resize(kept);
    return found;
}

Totals Digest::totals() const
{
    Totals t;
    t.games = static_cast<int>(ids_.size());
    // Includes hits without a time, so it can exceed `timed`, which counts only those in all_.
    t.hits = hits_;
    t.timed = static_cast<int>(all_.count());
    t.bestMs = all_.fastest(kGuessMs); // a guess is no reaction, however fast
    t.medianMs = all_.median();
    return t;
}

std::array<CellTimes, 9> Digest::cellTimes() const
{
    std::array<CellTimes, 9> out;
    for (std::size_t c = 0; c < cells_.size(); ++c) {
        out[c].hits = static_cast<int>(cells_[c].count());
        out[c].medianMs = cells_[c].median();
    }
    return out;
}

std::vector<const Digest::Kept*> Digest::recent(std::size_t count) const
{
    std::vector<const Kept*> out;
    for (auto it = recent_.rbegin(); it != recent_.rend() && out.size() < count; ++it)
        out.push_back(&*it);
    return out;
}

// A game may be in both lists; the recent copy is found first. The pointer leads into the digest's
// own storage, so it must not be held across a later add.
const Digest::Kept* Digest::kept(std::size_t index) const
{
    for (const Kept& k : recent_)
        if (k.index == index)
            return &k;
    for (const Kept& k : best_)
        if (k.index == index)
            return &k;
    return nullptr;
}

} // namespace luokapo::stats
