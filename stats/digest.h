// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// What the records window shows of a whole history, kept up a game at a
// time in the order played, in a few bytes a game however long the history:
// the reaction times counted by their millisecond (all, and each cell's),
// the totals, each game's point on the progress chart and its number in the
// file, the last twenty games and the ten best with what records they set.
// Every figure is the one the functions of stats.h give for the same games.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "stats/measures.h"
#include "stats/stats.h"

namespace luokapo::stats {

// Reaction times counted by their millisecond: medians, quartiles and bins
// exactly as of the times themselves.
class TimeCounts {
public:
    static TimeCounts of(const std::vector<int>& times);
    void add(int ms);
    long long count() const { return total_; }
    // The fastest time of `from` ms or more (a guess is no reaction).
    std::optional<int> fastest(int from = 0) const;
    std::optional<double> median() const;
    // The time a share `q` (0 to 1) of the times lie at or below (nearest
    // rank); none for no times.
    std::optional<int> quantile(double q) const;
    std::optional<Spread> spread() const;
    std::vector<int> bins(int width = 20) const;

private:
    // The k-th time in order, from 0.
    int at(long long k) const;
    // Each time with its count, fastest first, while `f` returns true.
    template <typename F>
    void inOrder(F&& f) const;
    // The median of the times in order from `from` to before `to`.
    double medianOf(long long from, long long to) const;
    // Times under kDense ms by their place in an array, any others apart.
    static constexpr int kDense = 4096;
    std::vector<std::int32_t> dense_;
    std::map<int, long long> sparse_;
    long long total_ = 0;
};

class Digest {
public:
    // The next game in the order played (its course is not kept).
    void add(record::GameRecord game);

    std::size_t size() const { return ids_.size(); }
    Totals totals() const;
    // The measures of a reaction test over every game.
    const Measures& measures() const { return measures_; }
    const TimeCounts& times() const { return all_; }
    std::array<CellTimes, 9> cellTimes() const;

    // A game's point on the progress chart: its median reaction time and the
    // running median (NaN for none), its score, and when it began (seconds
    // since 1970, UTC, held to what 32 bits hold); each exact as a float.
    struct Point {
        float medianMs;
        float runningMs;
        int score;
        std::uint32_t began = 0;
    };
    const std::vector<Point>& points() const { return points_; }
    // The file's number for game `index` (0 for a game not from a file).
    std::int64_t idOf(std::size_t index) const { return index < ids_.size() ? ids_[index] : 0; }

    // The board game `index` was played on: how many ticks its program run
    // had drawn before it began (every run draws the same stream, so games
    // begun after as many ticks light the same cells with the same kinds);
    // none for a game with no tick or not from a file.
    std::optional<std::uint32_t> boardOf(std::size_t index) const;
    // The games on board `board`, best score first (the earlier of two
    // alike), at most `count`.
    std::vector<std::size_t> onBoard(std::uint32_t board, std::size_t count) const;

    // A game kept whole for the lists, with its place in the order played
    // and the records it set then.
    struct Kept {
        std::size_t index = 0;
        record::GameRecord game;
        NewBest best;
        std::optional<double> medianMs;
    };
    // The last games, newest first, up to `count` (at most kRecentKept).
    static constexpr std::size_t kRecentKept = 20;
    std::vector<const Kept*> recent(std::size_t count = kRecentKept) const;
    // The ten best completed games, best first (bestTen's order and ranks).
    const std::vector<Kept>& bestTen() const { return best_; }
    // The last game played, if any.
    const record::GameRecord* last() const { return recent_.empty() ? nullptr : &recent_.back().game; }
    // Game `index`, when it is one the lists keep.
    const Kept* kept(std::size_t index) const;

private:
    void addBoard(const record::GameRecord& game);

    TimeCounts all_;
    Measures measures_;
    std::array<TimeCounts, 9> cells_;
    int hits_ = 0;
    std::vector<Point> points_;
    std::vector<std::int64_t> ids_;
    static constexpr std::uint32_t kNoBoard = UINT32_MAX;
    std::vector<std::uint32_t> boards_;
    // The ticks drawn so far by the last few program runs met (two copies of
    // the game played at once interleave their games; more than a handful
    // never do).
    struct Run {
        std::int64_t pid = 0;
        std::int64_t start = 0;
        std::uint32_t ticks = 0;
    };
    std::vector<Run> runs_;
    RunningMedian running_;
    BestsSoFar bests_;
    std::deque<Kept> recent_;
    std::vector<Kept> best_;
};

// The digest of `games`, in their order.
Digest digestOf(const std::vector<record::GameRecord>& games);

} // namespace luokapo::stats
