// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "wholestats.h"

#include <algorithm>

#include "stats/measures.h"

namespace luokapo::stats {

// Works out statistics from a list of games, reading the whole list afresh on each call and
// keeping nothing between calls. Games without an end of TimeUp count everywhere except in the
// ranking. Progress and new bests carry a running state from game to game, so there the order of
// the list matters.
std::vector<Ranked> bestTen(const std::vector<record::GameRecord>& games)
{
    std::vector<std::size_t> done;
    for (std::size_t i = 0; i < games.size(); ++i)
        if (games[i].end == record::End::TimeUp)
            done.push_back(i);
    const std::size_t n = std::min<std::size_t>(done.size(), 10);
    // Sorts indices, not games, so each keeps its place in the list for ranksBefore and for the
    // result; only the first n end up in order.
    std::partial_sort(done.begin(), done.begin() + static_cast<std::ptrdiff_t>(n), done.end(),
                      [&games](std::size_t a, std::size_t b) { return ranksBefore(games[a], a, games[b], b); });
    std::vector<Ranked> ten;
    for (std::size_t i = 0; i < n; ++i)
        ten.push_back({static_cast<int>(i) + 1, done[i], games[done[i]], median(timesOf(games[done[i]]))});
    return ten;
}

Totals totals(const std::vector<record::GameRecord>& games)
{
    Totals t;
    std::vector<int> all;
    for (const record::GameRecord& g : games) {
        ++t.games;
        // Counts hits without a time too, so this can exceed timed.
        t.hits += static_cast<int>(g.hits.size());
        for (const auto& h : g.hits)
            if (h)
                all.push_back(*h);
    }
    t.timed = static_cast<int>(all.size());
    // Times under kGuessMs are barred from the best but still count in timed and the median.
    for (const int ms : all)
        if (ms >= kGuessMs && (!t.bestMs || ms < *t.bestMs))
            t.bestMs = ms; // a guess is no reaction
    t.medianMs = median(std::move(all));
    return t;
}

std::vector<GameProgress> progress(const std::vector<record::GameRecord>& games)
{
    std::vector<GameProgress> out;
    out.reserve(games.size());
    RunningMedian running;
    for (const record::GameRecord& g : games) {
        GameProgress p;
        p.score = g.score;
        p.medianMs = median(timesOf(g));
        p.runningMs = running.next(p.medianMs);
        out.push_back(p);
    }
    return out;
}

std::array<CellTimes, 9> cellTimes(const std::vector<record::GameRecord>& games)
{
    std::array<std::vector<int>, 9> times;
    for (const record::GameRecord& g : games)
        for (std::size_t i = 0; i < g.hits.size() && i < g.cells.size(); ++i)
            if (g.hits[i] && g.cells[i] && *g.cells[i] >= 1 && *g.cells[i] <= 9)
                times[static_cast<std::size_t>(*g.cells[i] - 1)].push_back(*g.hits[i]);
    std::array<CellTimes, 9> out;
    for (std::size_t c = 0; c < times.size(); ++c) {
        // The size is read before the move below gives the times away.
        out[c].hits = static_cast<int>(times[c].size());
        out[c].medianMs = median(std::move(times[c]));
    }
    return out;
}

std::vector<NewBest> newBests(const std::vector<record::GameRecord>& games)
{
    std::vector<NewBest> out;
    out.reserve(games.size());
    BestsSoFar bests;
    for (const record::GameRecord& g : games)
        out.push_back(bests.next(g));
    return out;
}

std::vector<std::size_t> recent(const std::vector<record::GameRecord>& games, std::size_t count)
{
    std::vector<std::size_t> out;
    // i stays one above the index, as an unsigned count cannot pass below zero: 5 games and a
    // count of 2 give 4, 3.
    for (std::size_t i = games.size(); i > 0 && out.size() < count; --i)
        out.push_back(i - 1);
    return out;
}

} // namespace luokapo::stats
