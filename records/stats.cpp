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

namespace luokapo::records {

namespace {

// How the records file and the export spell each value.
constexpr std::pair<End, const char*> kEndNames[] = {
    {End::TimeUp, "time-up"},
    {End::GameOver, "game-over"},
    {End::Back, "back"},
    {End::Restart, "restart"},
    {End::Start, "start"},
    {End::Exit, "exit"},
    {End::Interrupted, "interrupted"},
};
// The words are looked up in both directions: changing one makes values stored under the old word
// read back as none.
constexpr std::pair<Onset, const char*> kOnsetNames[] = {
    {Onset::Presented, "presented"},
    {Onset::Server, "server"},
    {Onset::Composited, "composited"},
    {Onset::Delivered, "delivered"},
};

// Takes the table by reference so that its length is deduced. A value not in the table gives an
// empty string, not null.
template <typename E, std::size_t N>
const char* nameIn(const std::pair<E, const char*> (&names)[N], E value)
{
    for (const auto& [v, name] : names)
        if (v == value)
            return name;
    return "";
}

// The match is exact, case included; an unknown word gives none, and the caller decides what that
// means.
template <typename E, std::size_t N>
std::optional<E> valueIn(const std::pair<E, const char*> (&names)[N], const std::string& name)
{
    for (const auto& [v, n] : names)
        if (name == n)
            return v;
    return std::nullopt;
}

} // namespace

const char* endName(End end)
{
    return nameIn(kEndNames, end);
}

std::optional<End> endFromName(const std::string& name)
{
    return valueIn(kEndNames, name);
}

const char* onsetName(Onset onset)
{
    return nameIn(kOnsetNames, onset);
}

std::optional<Onset> onsetFromName(const std::string& name)
{
    return valueIn(kOnsetNames, name);
}

// gmtime_r fills the caller's own tm, so threads do not share a buffer. A four-digit year needs 20
// characters and the closing zero.
std::string isoUtc(std::int64_t seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// Takes its own copy, because finding the middle reorders the values.
std::optional<double> median(std::vector<int> values)
{
    if (values.empty())
        return std::nullopt;
    const std::size_t mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid), values.end());
    const double upper = values[mid];
    if (values.size() % 2 == 1)
        return upper;
    // nth_element has left nothing larger than `upper` in front of `mid`, so the other middle
    // value is the largest there. For 40, 10, 30, 20: mid is 2, upper 30, lower 20, and the result
    // 25.
    const int lower = *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid));
    return (lower + upper) / 2.0;
}

// `width` must be above zero. The list grows to the highest bin met, with zeros in the gaps: 0,
// 19, 20 and 65 at width 20 give 2, 1, 0, 1. No times give an empty list.
std::vector<int> bins(const std::vector<int>& times, int width)
{
    std::vector<int> counts;
    for (const int t : times) {
        // A negative time is counted in the first bin; without the clamp it could become a huge
        // index.
        const std::size_t i = static_cast<std::size_t>(std::max(t, 0) / width);
        if (i >= counts.size())
            counts.resize(i + 1, 0);
        ++counts[i];
    }
    return counts;
}

bool addsUp(const GameRecord& g)
{
    using namespace luokapo::game;
    const auto within = [](long long v, long long lo, long long hi) { return lo <= v && v <= hi; };
    // Held as long long so that adding `rings` and `missed` below cannot overflow an int, whatever
    // a damaged row holds.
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
    // An unknown cell passes, as does an unknown time below; only a value that is there can be
    // wrong.
    for (const auto& cell : g.cells)
        if (cell && !within(*cell, 1, kCellCount))
            return false;
    for (const auto& ms : g.hits)
        if (ms && *ms < 0)
            return false;
    // Only the counts go in, not the order of hits and rings, so the score is held to a range and
    // not to one figure.
    const Scores possible = scoresAfter(g.carried, hits, g.rings);
    return within(g.score, possible.least, possible.most);
}

std::optional<int> carriedOfEarlyGame(const GameRecord& g)
{
    using namespace luokapo::game;
    // A carried score or a single known cell shows that the record is not of the early kind, and
    // it is left as it is.
    if (g.carried != 0 || std::any_of(g.cells.begin(), g.cells.end(), [](const auto& c) { return c.has_value(); }))
        return std::nullopt;
    // Works back from the final score: away from the ceiling, 700 after 5 hits and 1 ring means a
    // start at 700 − 500 + 300 = 500.
    const long long carried = scoreBefore(g.score, static_cast<long long>(g.hits.size()), g.rings);
    // What a start keeps is a score the game before reached: at most its
    // highest, and nothing below the lowest a score can be.
    if (carried == 0 || carried < INT16_MIN || carried > g.highest)
        return std::nullopt;
    // The guess is tried on a copy and must pass the same test as any other game. The range check
    // above makes the narrowing to int lossless.
    GameRecord as = g;
    as.carried = static_cast<int>(carried);
    return addsUp(as) ? std::optional<int>(as.carried) : std::nullopt;
}

// Leaving out untimed hits shifts the positions, so the result no longer lines up with `cells`;
// cellTimes reads `hits` itself for that reason.
std::vector<int> timesOf(const GameRecord& game)
{
    std::vector<int> times;
    for (const auto& h : game.hits)
        if (h)
            times.push_back(*h);
    return times;
}

// Compares points won, not scores: 1500 with 1000 carried in ranks behind 700 from zero. The index
// settles what is left, so two different games never tie and the order is the same on each run.
bool ranksBefore(const GameRecord& a, std::size_t ia, const GameRecord& b, std::size_t ib)
{
    if (a.won() != b.won())
        return a.won() > b.won();
    // The first to reach a mark keeps it: a game's highest score counts
    // what it carried in, so it cannot break a tie.
    if (a.began != b.began)
        return a.began < b.began;
    return ia < ib;
}

std::vector<Ranked> bestTen(const std::vector<GameRecord>& games)
{
    // Indices are sorted instead of records, which spares moving whole games and keeps the place
    // each had in the list handed in.
    std::vector<std::size_t> done;
    for (std::size_t i = 0; i < games.size(); ++i)
        if (games[i].end == End::TimeUp)
            done.push_back(i);
    const std::size_t n = std::min<std::size_t>(done.size(), 10);
    std::partial_sort(done.begin(), done.begin() + static_cast<std::ptrdiff_t>(n), done.end(),
                      [&games](std::size_t a, std::size_t b) { return ranksBefore(games[a], a, games[b], b); });
    std::vector<Ranked> ten;
    for (std::size_t i = 0; i < n; ++i)
        ten.push_back({static_cast<int>(i) + 1, done[i], games[done[i]], median(timesOf(games[done[i]]))});
    return ten;
}

Totals totals(const std::vector<GameRecord>& games)
{
    Totals t;
    std::vector<int> all;
    for (const GameRecord& g : games) {
        ++t.games;
        t.hits += static_cast<int>(g.hits.size());
        for (const auto& h : g.hits)
            if (h)
                all.push_back(*h);
    }
    t.timed = static_cast<int>(all.size());
    if (!all.empty())
        t.bestMs = *std::min_element(all.begin(), all.end());
    // Comes last because it gives `all` away; the count and the minimum above still need it.
    t.medianMs = median(std::move(all));
    return t;
}

std::optional<Spread> spread(std::vector<int> values)
{
    if (values.size() < 4)
        return std::nullopt;
    // The halves are split off around the middle (the middle value itself
    // at `half` when the count is odd), then each half's median is taken:
    // no need to sort them.
    const std::size_t n = values.size();
    // `half` ends the lower part and `upper` begins the higher one. For 10, 20, 30, 40, 50 they
    // are 2 and 3: q1 is 15, q3 is 45 and 30 belongs to neither. For an even count they are equal.
    const auto half = static_cast<std::ptrdiff_t>(n / 2);
    const auto upper = static_cast<std::ptrdiff_t>((n + 1) / 2);
    std::nth_element(values.begin(), values.begin() + half, values.end());
    Spread s;
    // With four values or more each half has at least two, so neither median is none.
    s.q1 = *median({values.begin(), values.begin() + half});
    s.q3 = *median({values.begin() + upper, values.end()});
    s.median = *median(std::move(values));
    return s;
}

// A game without a median leaves the window alone and gets the figure of the games before it, or
// none if there were none. A sixth median pushes out the oldest. Halves round away from zero:
// 300.5 is kept as 301.
std::optional<double> RunningMedian::next(std::optional<double> gameMedian)
{
    if (gameMedian) {
        window_.push_back(static_cast<int>(std::lround(*gameMedian)));
        if (window_.size() > static_cast<std::size_t>(kRunningGames))
            window_.erase(window_.begin());
    }
    return median(window_);
}

std::vector<Progress> progress(const std::vector<GameRecord>& games)
{
    std::vector<Progress> out;
    out.reserve(games.size());
    RunningMedian running;
    for (const GameRecord& g : games) {
        Progress p;
        p.score = g.score;
        p.medianMs = median(timesOf(g));
        p.runningMs = running.next(p.medianMs);
        out.push_back(p);
    }
    return out;
}

std::array<CellTimes, 9> cellTimes(const std::vector<GameRecord>& games)
{
    std::array<std::vector<int>, 9> times;
    // A hit counts only with both a time and a cell from 1 to 9, which also keeps the index within
    // the array.
    for (const GameRecord& g : games)
        for (std::size_t i = 0; i < g.hits.size() && i < g.cells.size(); ++i)
            if (g.hits[i] && g.cells[i] && *g.cells[i] >= 1 && *g.cells[i] <= 9)
                times[static_cast<std::size_t>(*g.cells[i] - 1)].push_back(*g.hits[i]);
    std::array<CellTimes, 9> out;
    for (std::size_t c = 0; c < times.size(); ++c) {
        // The count is read before the next line moves the times away.
        out[c].hits = static_cast<int>(times[c].size());
        out[c].medianMs = median(std::move(times[c]));
    }
    return out;
}

NewBest BestsSoFar::next(const GameRecord& g)
{
    const std::vector<int> times = timesOf(g);
    return next(g, times.size(), median(times));
}

// Keeps the best of each kind so far, so games must come in the order played. Points count for
// completed games only, the median for any ending. With 500, 500 and 600 points won, only the
// third is marked: the first has nothing to beat and a tie is not a best.
NewBest BestsSoFar::next(const GameRecord& g, std::size_t timed, std::optional<double> medianMs)
{
    NewBest out;
    if (g.end == End::TimeUp) {
        // The mark is worked out before `won_` is raised; the other way round a game would be
        // compared with itself and never marked. The median below follows the same order.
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

// Entry i belongs to game i, and each depends on all the games before it.
std::vector<NewBest> newBests(const std::vector<GameRecord>& games)
{
    std::vector<NewBest> out;
    out.reserve(games.size());
    BestsSoFar bests;
    for (const GameRecord& g : games)
        out.push_back(bests.next(g));
    return out;
}

std::vector<std::size_t> recent(const std::vector<GameRecord>& games, std::size_t count)
{
    std::vector<std::size_t> out;
    // `i` stays one above the index, so the unsigned counter stops at 0 without wrapping. Five
    // games with a count of 3 give 4, 3, 2; a larger count gives them all.
    for (std::size_t i = games.size(); i > 0 && out.size() < count; --i)
        out.push_back(i - 1);
    return out;
}

} // namespace luokapo::records
