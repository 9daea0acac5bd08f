// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// What the records window shows, worked out from the recorded games: medians,
// the 20 ms bins of the reaction-time histogram, the ten best games and the
// totals. Plain values in, plain values out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
    Onset onset = Onset::Delivered; // the least exact way a ball's onset was taken
    // Whether every press of a timed hit carried the window system's own
    // stamp (none: no timed hit).
    std::optional<bool> pressStamped;
    bool operator==(const GameRecord&) const = default;
};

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
    GameRecord game;
    std::optional<double> medianMs;
};

// The ten best completed (time-up) games: highest score first; on a tie the
// higher highest score, then the earlier game.
std::vector<Ranked> bestTen(const std::vector<GameRecord>& games);

struct Totals {
    int games = 0;
    int hits = 0;
    std::optional<int> bestMs;
    std::optional<double> medianMs;
};
Totals totals(const std::vector<GameRecord>& games);

} // namespace luokapo::records
