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
#include "records/events.h"

namespace luokapo::records {

// How a game ended; a game still open has none.
enum class End { TimeUp, GameOver, Back, Restart, Start, Exit, Interrupted };

// "time-up", "game-over", … as the records file and the export spell them.
const char* endName(End end);
std::optional<End> endFromName(const std::string& name);

// How the moments the balls came on the screen were taken, most exact first:
// the compositor's presentation time; the X server's time of the drawing
// (with no compositing manager, that is when the screen had it; under one,
// up to a frame later); or only when the game heard of it.
enum class Onset { Presented, Server, Composited, Delivered };

// "presented", "server", "composited", "delivered".
const char* onsetName(Onset onset);
std::optional<Onset> onsetFromName(const std::string& name);

struct GameRecord {
    std::int64_t began = 0; // seconds since 1970, UTC
    std::int64_t ended = 0;
    std::optional<End> end;
    int score = 0;
    int highest = 0;
    int ticks = 0;
    int level = 0;
    int rings = 0;  // rings struck
    int missed = 0; // balls lit and never hit
    std::vector<std::optional<int>> hits; // reaction time of each hit, ms
    // The cell (1–9, left to right, top to bottom) of each hit, in the order
    // of `hits`; none for hits kept before cells were.
    std::vector<std::optional<int>> cells;
    // The score the game began with: a start during a game keeps the score.
    int carried = 0;
    Onset onset = Onset::Delivered; // the least exact way a ball's onset was taken
    // Whether every press of a timed hit carried the window system's own
    // stamp (none: no timed hit).
    std::optional<bool> pressStamped;
    // The game's course, event by event (none for games kept before events
    // were, and none in the lists read for the records window: a game's page
    // reads its own).
    std::vector<Event> events;
    // A course was kept but does not decode.
    bool courseDamaged = false;
    // The version of the rules the game was played by (its course says so;
    // a game kept before courses were was played by the first). A course
    // of rules this game does not have is not read.
    int rules = game::kRulesVersion;
    // The file's own number for the game; 0 for a game not read from a file.
    // Where a record was read from is not part of what the game was: two
    // records of one game compare equal wherever they came from.
    struct FileId {
        std::int64_t value = 0;
        // The program run that played it: its process and when that began.
        std::int64_t ownerPid = 0;
        std::int64_t ownerStart = 0;
        bool operator==(const FileId&) const { return true; }
    };
    FileId id;
    bool operator==(const GameRecord&) const = default;

    // The points won within this game.
    int won() const { return score - carried; }
};

// Whether a game's figures could have come from the rules: a known end,
// counts that fit in its ticks, cells on the board, and a score of
// carried + 100·hits − 300·rings (less at the score's ceiling, where a hit
// wins less than 100). A damaged file can hold a row that passes every check
// of the file itself and still says none of this.
bool addsUp(const GameRecord& game);

// The first versions of the game kept no score carried in (再按开始 begins a
// game with the score of the one before), nor the cells of hits. For a game
// whose hits have no cells and that does not add up as kept: the score its
// figures say it began with, where one adds up; none otherwise.
std::optional<int> carriedOfEarlyGame(const GameRecord& game);

// "2026-12-13T20:37:16Z"
std::string isoUtc(std::int64_t seconds);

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
