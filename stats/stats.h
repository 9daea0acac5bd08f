// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The figures the records window shows, made of the recorded games: medians,
// the 20 ms bins of the reaction-time histogram, the order of the best games,
// the spread of the times, the running median and the new bests, one game at
// a time (the digest keeps them up so). Plain values in, plain values out.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/game.h"
#include "record/gamerecord.h"

namespace luokapo::stats {

// The median of `values` (the mean of the middle two for an even count);
// none for no values.
std::optional<double> median(std::vector<int> values);

// Counts of reaction times per bin of `width` ms, from 0 up to the bin of the
// largest value: bins[i] counts the times in [i·width, (i+1)·width).
std::vector<int> bins(const std::vector<int>& times, int width = 20);

// The reaction times a game has (hits without one are left out).
std::vector<int> timesOf(const record::GameRecord& game);

// Whether game `a` (played as number `ia`) ranks before game `b` (`ib`)
// among the completed (time-up) games: most points won within the game first
// (a score carried in from the game before does not count); on a tie the
// earlier game.
bool ranksBefore(const record::GameRecord& a, std::size_t ia, const record::GameRecord& b, std::size_t ib);

// Every game's hits, how many were timed, the fastest and the median.
struct Totals {
    int games = 0;
    int hits = 0;
    int timed = 0; // the hits with a reaction time
    std::optional<int> bestMs; // the fastest reaction: guesses (under kGuessMs) left out
    std::optional<double> medianMs;
};

// The quartiles of a set of times (the median of each half, the middle
// value left out of both when the count is odd); none for fewer than four.
struct Spread {
    double q1 = 0;
    double median = 0;
    double q3 = 0;
    double iqr() const { return q3 - q1; }
};
std::optional<Spread> spread(std::vector<int> values);

// The running median over a game and the four before it that have a
// median, game medians handed in one at a time.
inline constexpr int kRunningGames = 5;
class RunningMedian {
public:
    std::optional<double> next(std::optional<double> gameMedian);

private:
    std::vector<int> window_; // the last medians, rounded to the millisecond
};

// Each of the nine cells (index 0 is cell 1): the median reaction time of
// the hits struck on it, and how many timed hits that is.
struct CellTimes {
    std::optional<double> medianMs;
    int hits = 0;
};

// Which games set a new best when they were played: a completed game that
// won more points than every completed game before it, or a game with at
// least kTimedForBest timed hits whose median beat every such game before
// it. The first such game is a best with nothing to beat, and is not marked.
inline constexpr int kTimedForBest = 5;
struct NewBest {
    bool score = false;
    bool median = false;
    bool any() const { return score || median; }
};
// The games are handed in one at a time in the order played.
class BestsSoFar {
public:
    NewBest next(const record::GameRecord& game);
    // The same, given the game's timed hits' count and median.
    NewBest next(const record::GameRecord& game, std::size_t timed, std::optional<double> medianMs);

private:
    std::optional<int> won_;
    std::optional<double> median_;
};

} // namespace luokapo::stats
