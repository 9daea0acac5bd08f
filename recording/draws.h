// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The random source the rules draw from, with the draws it handed out kept
// until they are taken: a tick's record holds the two values it drew, so that
// the rules can draw the same again.
#pragma once

#include <utility>
#include <vector>

#include "game/game.h"

namespace luokapo::recording {

class KeptDraws final : public game::RandomSource {
public:
    explicit KeptDraws(game::RandomSource& source)
        : source_(source)
    {
    }
    float next() override
    {
        const float v = source_.next();
        kept_.push_back(v);
        return v;
    }
    // The draws since the last take, oldest first.
    std::vector<float> take() { return std::exchange(kept_, {}); }

private:
    game::RandomSource& source_;
    std::vector<float> kept_;
};

} // namespace luokapo::recording
