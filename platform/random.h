// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
#pragma once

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

} // namespace luokapo::platform
