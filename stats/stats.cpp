// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "stats.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <climits>
#include <cstdint>
#include <ctime>
#include <utility>

#include "game/game.h"

namespace luokapo::stats {

// Works out medians, quartiles, histogram counts and rank order, and keeps the state of the
// figures that depend on earlier games. The quartiles and the running window are built on the
// median, which takes its values by copy because finding the middle reorders them. The two classes
// remember what they were handed, so games must come in the order played.
std::optional<double> median(std::vector<int> values)
{
    if (values.empty())
        return std::nullopt;
    const std::size_t mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid), values.end());
    const double upper = values[mid];
    if (values.size() % 2 == 1)
        return upper;
    // Everything before `mid` is now no larger than the value at it, so the largest there is the
    // lower middle: 10, 40, 20, 30 give 20 and 30, so 25.
    const int lower = *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid));
    return (lower + upper) / 2.0;
}

std::vector<int> bins(const std::vector<int>& times, int width)
{
    std::vector<int> counts;
    for (const int t : times) {
        // A negative time counts in the first bin; `width` must be above 0. With 20, a time of 45
        // goes to bin 2.
        const std::size_t i = static_cast<std::size_t>(std::max(t, 0) / width);
        if (i >= counts.size())
            counts.resize(i + 1, 0);
        ++counts[i];
    }
    return counts;
}

std::vector<int> timesOf(const record::GameRecord& game)
{
    std::vector<int> times;
    for (const auto& h : game.hits)
        if (h)
            times.push_back(*h);
    return times;
}

bool ranksBefore(const record::GameRecord& a, std::size_t ia, const record::GameRecord& b, std::size_t ib)
{
    if (a.won() != b.won())
        return a.won() > b.won();
    // The first to reach a mark keeps it: a game's highest score counts
    // what it carried in, so it cannot break a tie.
    if (a.began != b.began)
        return a.began < b.began;
    // The number settles equal games, so that sorting by this gives one fixed order.
    return ia < ib;
}

std::optional<Spread> spread(std::vector<int> values)
{
    if (values.size() < 4)
        return std::nullopt;
    // The halves are split off around the middle (the middle value itself
    // at `half` when the count is odd), then each half's median is taken:
    // no need to sort them.
    const std::size_t n = values.size();
    const auto half = static_cast<std::ptrdiff_t>(n / 2);
    // For five values `half` is 2 and `upper` 3, leaving out the value at 2: 1 to 5 give quartiles
    // 1.5 and 4.5.
    const auto upper = static_cast<std::ptrdiff_t>((n + 1) / 2);
    std::nth_element(values.begin(), values.begin() + half, values.end());
    Spread s;
    s.q1 = *median({values.begin(), values.begin() + half});
    s.q3 = *median({values.begin() + upper, values.end()});
    s.median = *median(std::move(values));
    return s;
}

std::optional<double> RunningMedian::next(std::optional<double> gameMedian)
{
    if (gameMedian) {
        window_.push_back(static_cast<int>(std::lround(*gameMedian)));
        if (window_.size() > static_cast<std::size_t>(kRunningGames))
            window_.erase(window_.begin());
    }
    // A game without a median leaves the window as it was and gets the same figure again.
    return median(window_);
}

NewBest BestsSoFar::next(const record::GameRecord& g)
{
    const std::vector<int> times = timesOf(g);
    return next(g, times.size(), median(times));
}

NewBest BestsSoFar::next(const record::GameRecord& g, std::size_t timed, std::optional<double> medianMs)
{
    NewBest out;
    if (g.end == record::End::TimeUp) {
        // Compared before `won_` is raised, and a tie is no best: games won with 40, 40 and 55
        // mark only the third.
        out.score = won_ && g.won() > *won_;
        if (!won_ || g.won() > *won_)
            won_ = g.won();
    }
    if (static_cast<int>(timed) >= kTimedForBest && medianMs) {
        const double m = *medianMs;
        out.median = median_ && m < *median_;
        if (!median_ || m < *median_)
            median_ = m;
    }
    return out;
}

} // namespace luokapo::stats
