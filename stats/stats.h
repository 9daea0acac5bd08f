// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// What the records window shows, worked out from the recorded games: medians,
// the 20 ms bins of the reaction-time histogram, the ten best games, the
// totals, the spread of the times, each game's figures in order, the cells
// of the board and the new bests. Plain values in, plain values out.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/game.h"
#include "record/gamerecord.h"

namespace luokapo::records {

// The median of `values` (the mean of the middle two for an even count);
// none for no values.
std::optional<double> median(std::vector<int> values);

// Counts of reaction times per bin of `width` ms, from 0 up to the bin of the
// largest value: bins[i] counts the times in [i·width, (i+1)·width).
std::vector<int> bins(const std::vector<int>& times, int width = 20);

// The reaction times a game has (hits without one are left out).
std::vector<int> timesOf(const GameRecord& game);

struct Ranked {
    int rank = 0;
    std::size_t index = 0; // in the games handed in
    GameRecord game;
    std::optional<double> medianMs;
};

// The ten best completed (time-up) games: most points won within the game
// first (a score carried in from the game before does not count); on a tie
// the earlier game.
std::vector<Ranked> bestTen(const std::vector<GameRecord>& games);
// Whether game `a` (played as number `ia`) ranks before game `b` (`ib`).
bool ranksBefore(const GameRecord& a, std::size_t ia, const GameRecord& b, std::size_t ib);

struct Totals {
    int games = 0;
    int hits = 0;
    int timed = 0; // the hits with a reaction time
    std::optional<int> bestMs;
    std::optional<double> medianMs;
};
Totals totals(const std::vector<GameRecord>& games);

// The quartiles of a set of times (the median of each half, the middle
// value left out of both when the count is odd); none for fewer than four.
struct Spread {
    double q1 = 0;
    double median = 0;
    double q3 = 0;
    double iqr() const { return q3 - q1; }
};
std::optional<Spread> spread(std::vector<int> values);

// One game in the order played, for the progress chart.
struct Progress {
    std::optional<double> medianMs;
    // The median of the game medians over this game and the four before it
    // that have one.
    std::optional<double> runningMs;
    int score = 0;
};
inline constexpr int kRunningGames = 5;
std::vector<Progress> progress(const std::vector<GameRecord>& games);

// The running median, game medians handed in one at a time.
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
std::array<CellTimes, 9> cellTimes(const std::vector<GameRecord>& games);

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
std::vector<NewBest> newBests(const std::vector<GameRecord>& games);

// The same, the games handed in one at a time in the order played.
class BestsSoFar {
public:
    NewBest next(const GameRecord& game);
    // The same, given the game's timed hits' count and median.
    NewBest next(const GameRecord& game, std::size_t timed, std::optional<double> medianMs);

private:
    std::optional<int> won_;
    std::optional<double> median_;
};

// The indices in `games` of the last `count` games, newest first.
std::vector<std::size_t> recent(const std::vector<GameRecord>& games, std::size_t count = 20);

} // namespace luokapo::records
