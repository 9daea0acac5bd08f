// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>
#include <random>

#include "game/game.h"

namespace luokapo::platform {

// The game's one generator. Every run starts from the same fixed state and
// it is never reseeded, so every run lights the same cells in the same order.
class FixedRandom final : public game::RandomSource {
public:
    FixedRandom();
    // Uniform in [0, 1): 24 random bits scaled by 2^-24, so 1.0 cannot occur.
    float next() override;

private:
    std::mt19937 engine_;
};

// Which tick of every run draws `first` then `second` (0: a run's first
// tick), looked for among its first `within` ticks; none when no tick there
// does. Every run draws the same stream, two draws a tick, so a game whose
// first tick drew these began on the same board as every game that did.
std::optional<std::uint32_t> tickOfEveryRun(double first, double second, std::uint32_t within = 1u << 20);
// The same for a game's every tick, drawn in turn (`draws`, two a tick):
// where the first tick lies and every later one follows it in the stream.
// A game of draws no run makes from there (a file's, made up) lies nowhere.
std::optional<std::uint32_t> tickOfEveryRun(const std::vector<std::pair<double, double>>& draws,
                                            std::uint32_t within = 1u << 20);

} // namespace luokapo::platform
