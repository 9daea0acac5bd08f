// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "measures.h"

#include <algorithm>
#include <cmath>

#include "record/trials.h"

namespace luokapo::stats {

// Sums counts over games and derives the rates of a reaction test from the sums, so that a long
// game weighs more than a short one. Balls are the signals and rings the distractors: hits are set
// against balls shown, and rings struck against rings shown. The rates are worked out when asked
// for and are none when nothing was shown to divide by. Sensitivity is the distance between the
// two rates on the normal curve, through the quantile function at the end.
void Measures::add(const record::GameRecord& game)
{
    const auto hit = static_cast<std::int64_t>(game.hits.size());
    if (const std::optional<record::TrialCount> trials = record::trialCountOf(game)) {
        ballsShown += trials->balls;
        ringsShown += trials->rings;
        ballsLetGo += std::max<std::int64_t>(0, trials->balls - hit);
    } else {
        // A game kept before courses were: its balls are its hits and the
        // balls it let go, its rings the rest of its ticks.
        const std::int64_t balls = hit + std::max(0, game.missed);
        ballsShown += balls;
        // With 37 hits, 3 missed and 60 ticks, 40 were balls and 20 rings. The count is never put
        // below the rings struck.
        ringsShown += std::max<std::int64_t>(game.rings, game.ticks - balls);
        ballsLetGo += std::max(0, game.missed);
    }
    hits += hit;
    ringsStruck += std::max(0, game.rings);
    for (const auto& ms : game.hits) {
        // An untimed hit counts towards the hit rate but is neither a lapse nor a guess.
        if (!ms)
            continue;
        lapses += *ms >= kLapseMs ? 1 : 0;
        guesses += *ms < kGuessMs ? 1 : 0;
    }
}

std::optional<double> Measures::hitRate() const
{
    if (ballsShown <= 0)
        return std::nullopt;
    return static_cast<double>(hits) / static_cast<double>(ballsShown);
}

std::optional<double> Measures::falseAlarmRate() const
{
    if (ringsShown <= 0)
        return std::nullopt;
    return static_cast<double>(ringsStruck) / static_cast<double>(ringsShown);
}

std::optional<double> Measures::dPrime() const
{
    if (ballsShown <= 0 || ringsShown <= 0)
        return std::nullopt;
    const auto corrected = [](std::int64_t count, std::int64_t shown) {
        // Keeps perfect scores off 0 and 1, where the quantile is infinite: 20 of 20 becomes 20.5
        // / 21, about 0.976, and 0 of 10 becomes 0.5 / 11, about 0.045.
        return (static_cast<double>(count) + 0.5) / (static_cast<double>(shown) + 1.0);
    };
    return normalQuantile(corrected(hits, ballsShown)) - normalQuantile(corrected(ringsStruck, ringsShown));
}

Measures measuresOf(const record::GameRecord& game)
{
    Measures m;
    m.add(game);
    return m;
}

// Needs `p` strictly between 0 and 1. The two tails and the middle have their own formulas, and
// the upper tail is the lower one mirrored with its sign turned.
double normalQuantile(double p)
{
    // Acklam's rational approximation (relative error under 1.2e-9), then
    // one step of Halley's method on the normal curve itself.
    static constexpr double a[] = {-3.969683028665376e+01, 2.209460984245205e+02, -2.759285104469687e+02,
                                   1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
    static constexpr double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                                   6.680131188771972e+01,  -1.328068155288572e+01};
    static constexpr double c[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                                   -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
    static constexpr double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                                   3.754408661907416e+00};
    constexpr double low = 0.02425;
    double x;
    if (p < low) {
        const double q = std::sqrt(-2 * std::log(p));
        x = (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5])
            / ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    } else if (p <= 1 - low) {
        const double q = p - 0.5, r = q * q;
        x = (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q
            / (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
    } else {
        const double q = std::sqrt(-2 * std::log1p(-p));
        x = -(((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5])
            / ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    }
    // The error in probability at x: the normal curve's area up to x, less `p`. Dividing it by the
    // curve's height gives `u`, the Newton step, which the last line corrects for curvature.
    const double e = 0.5 * std::erfc(-x / std::sqrt(2.0)) - p;
    const double u = e * std::sqrt(2 * M_PI) * std::exp(x * x / 2);
    return x - u / (1 + x * u / 2);
}

} // namespace luokapo::stats
