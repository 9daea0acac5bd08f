// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The measures a reaction test gives, of one game or of many added up: of
// the balls shown, how many were hit (the hit rate); of the rings shown, how
// many were struck (the false-alarm rate); the sensitivity d′ made of the
// two; balls let go; lapses (hits of 500 ms or more) and guesses (hits under
// 100 ms, too fast to be a reaction to what was shown).
//
// d′ = z(hit rate) − z(false-alarm rate), z the standard normal quantile,
// with the log-linear correction (Hautus 1995): each rate as
// (count + ½) / (shown + 1), so that a rate of 0 or 1 gives a finite d′;
// none while no ball or no ring has been shown.
#pragma once

#include <cstdint>
#include <optional>

#include "record/gamerecord.h"

namespace luokapo::stats {

inline constexpr int kLapseMs = 500; // a hit this slow or slower is a lapse
// A hit faster than this was pressed before the ball could be seen and
// judged: a guess.
inline constexpr int kGuessMs = 100;

struct Measures {
    std::int64_t ballsShown = 0;
    std::int64_t ringsShown = 0;
    std::int64_t hits = 0;
    std::int64_t ballsLetGo = 0;
    std::int64_t ringsStruck = 0;
    std::int64_t lapses = 0;
    std::int64_t guesses = 0;

    // Adds one game: its balls and rings shown are those of its trials
    // (record/trials.h), every hit and ring struck among them. A game kept
    // before courses were has its balls as its hits and the balls it let
    // go, its rings as the rest of its ticks (never fewer than it struck).
    void add(const record::GameRecord& game);

    // None while nothing of the kind has been shown.
    std::optional<double> hitRate() const;
    std::optional<double> falseAlarmRate() const;
    std::optional<double> dPrime() const;
};

Measures measuresOf(const record::GameRecord& game);

// The standard normal quantile: the z below which a share `p` (0 < p < 1)
// of the normal curve lies.
double normalQuantile(double p);

} // namespace luokapo::stats
