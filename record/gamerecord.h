// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// What the records keep of one game: its figures, how it ended, how its
// moments were stamped, and its course. Plain values; the file, the
// statistics and the views all take a game in this shape.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/game.h"
#include "record/events.h"

namespace luokapo::record {

// A game's trials (record/trials.h) by what they showed.
struct TrialCount {
    int balls = 0;
    int rings = 0;
    bool operator==(const TrialCount&) const = default;
};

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
    // The least exact way the press of a timed hit was taken (none: no
    // timed hit).
    std::optional<PressTime> press;
    // The game's course, event by event (none for games kept before events
    // were, and none in the lists read for the records window: a game's page
    // reads its own).
    std::vector<Event> events;
    // A course was kept but does not decode.
    bool courseDamaged = false;
    // Its trials counted, as its row keeps them: given by a read that
    // leaves its course out (record/trials.h counts them from the course
    // where it is at hand). A count of the course, not a fact beside it:
    // two records of one game compare equal whether or not it was read.
    struct KeptCount {
        std::optional<TrialCount> value;
        bool operator==(const KeptCount&) const { return true; }
    };
    KeptCount trials;
    // The program that played it ("luokapo 0.3.0") and the display its game
    // window was on when it began: "1920x1080@60.000" (pixels, refresh
    // rate in Hz); empty where not known (kept before they were).
    std::string program;
    std::string display;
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

// No hit takes longer than the tick that lit its ball lasts: two seconds on a
// running clock, and a tick that a stalled machine brings late comes late
// by seconds. An hour is none a game made.
inline constexpr int kLongestHitMs = 3'600'000;

// Whether a game's figures could have come from the rules: a known end,
// counts that fit in its ticks, cells on the board, times of an hour at
// most, and a score of carried + 100·hits − 300·rings (less at the score's
// ceiling, where a hit wins less than 100). A damaged file can hold a row that passes every check
// of the file itself and still says none of this.
bool addsUp(const GameRecord& game);

// The first versions of the game kept no score carried in (再按开始 begins a
// game with the score of the one before), nor the cells of hits. For a game
// whose hits have no cells and that does not add up as kept: the score its
// figures say it began with, where one adds up; none otherwise.
std::optional<int> carriedOfEarlyGame(const GameRecord& game);

// "2026-12-13T20:37:16Z"
// none for a time that is no date of the years 0 to 9999 (a damaged value).
std::optional<std::string> isoUtc(std::int64_t seconds);

} // namespace luokapo::record
