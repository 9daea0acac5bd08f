// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// One game's course read for its page: each tick with what became of it
// (a ball hit and how fast, a ball let go, a ring left or struck), the
// stretches when the clock stood still, and the game's figures. Hits faster
// than anyone can see a ball and decide are guesses, counted apart.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "stats/measures.h" // kGuessMs: a hit this fast is a guess
#include "stats/stats.h"

namespace luokapo::stats {

struct CourseTick {
    int atMs = 0;
    int cell = 0; // 0–8
    bool ball = false;
    int interval = 0; // the pace set after it
    enum class Fate { Hit, LetGo, Left, Struck };
    Fate fate = Fate::Left;
    std::optional<int> reactionMs; // a timed hit
    int score = 0;                 // after it and its strike, as the next tick found it
    // When its ball or ring came on the screen and how that was taken; when
    // it was first struck and how that was taken (none: no mouse); when the
    // next tick came, or the game ended. All on the game's clock.
    std::optional<int> shownMs = std::nullopt;
    std::optional<record::Onset> shownHow = std::nullopt;
    std::optional<int> pressMs = std::nullopt;
    std::optional<record::PressTime> pressHow = std::nullopt;
    int endMs = 0;
    // The clock stood still while it was lit (a ball hit then has no time).
    bool paused = false;
    // A trial (record/trials.h): every tick's cell but the one that ran the
    // time out.
    bool trial = false;
    double draw1 = 0, draw2 = 0; // the two values it drew
};

struct Course {
    std::vector<CourseTick> ticks;
    // The cell the game before left lit, struck before this game's first
    // tick: a trial of this game, with the strike's cell, kind, fate and
    // press; lit from the game's beginning (atMs 0) to its first tick. It
    // came on the screen in the game before: no onset of this game's.
    std::optional<CourseTick> carried;
    // When the clock stood still, from and to on the game's clock (to the
    // game's end when it never ran again).
    std::vector<std::pair<int, int>> stopped;
    int lengthMs = 0;
};

// The course of a game kept with its events; empty ticks for one kept
// before events were.
Course course(const record::GameRecord& game);

struct Figures {
    int ballsHit = 0;
    std::optional<int> ballsShown; // none for a game kept before events were
    int ringsStruck = 0;
    std::optional<int> ringsShown;
    std::vector<int> times; // every timed hit, guesses among them
    int guesses = 0;
    std::optional<double> medianMs;
    std::optional<Spread> spread;
    std::optional<int> fastestMs; // of the hits not guesses
    std::optional<int> slowestMs;
};

Figures figures(const record::GameRecord& game);

} // namespace luokapo::stats
