// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "gamerecord.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <utility>

namespace luokapo::record {

std::optional<std::string> isoUtc(std::int64_t seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!gmtime_r(&t, &tm) || tm.tm_year < -1900 || tm.tm_year > 9999 - 1900)
        return std::nullopt;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return std::string(buf);
}

bool addsUp(const GameRecord& g)
{
    using namespace luokapo::game;
    const auto within = [](long long v, long long lo, long long hi) { return lo <= v && v <= hi; };
    const long long hits = static_cast<long long>(g.hits.size());
    if (!g.end || g.cells.size() != g.hits.size())
        return false;
    // Each tick lights one cell, and a strike locks the board until the
    // next: one strike a tick, and one more before the first tick, on a cell
    // the game before left lit (a start does not put it out).
    if (!within(g.ticks, 0, kGameLength) || !within(g.level, 0, kGameLength / kLevelDivisor)
        || !within(g.highest, 0, kScoreMax) || !within(g.carried, INT16_MIN, kScoreMax)
        || !within(g.score, INT16_MIN, kScoreMax) || g.rings < 0 || g.missed < 0
        || hits + g.rings + g.missed > g.ticks + 1LL)
        return false;
    for (const auto& cell : g.cells)
        if (cell && !within(*cell, 1, kCellCount))
            return false;
    for (const auto& ms : g.hits)
        if (ms && (*ms < 0 || *ms > kLongestHitMs))
            return false;
    const Scores possible = scoresAfter(g.carried, hits, g.rings);
    return within(g.score, possible.least, possible.most);
}

std::optional<int> carriedOfEarlyGame(const GameRecord& g)
{
    using namespace luokapo::game;
    if (g.carried != 0 || std::any_of(g.cells.begin(), g.cells.end(), [](const auto& c) { return c.has_value(); }))
        return std::nullopt;
    const long long carried = scoreBefore(g.score, static_cast<long long>(g.hits.size()), g.rings);
    // What a start keeps is a score the game before reached: at most its
    // highest, and nothing below the lowest a score can be.
    if (carried == 0 || carried < INT16_MIN || carried > g.highest)
        return std::nullopt;
    GameRecord as = g;
    as.carried = static_cast<int>(carried);
    return addsUp(as) ? std::optional<int>(as.carried) : std::nullopt;
}

} // namespace luokapo::record
