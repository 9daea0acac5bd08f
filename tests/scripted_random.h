// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
#pragma once

#include <deque>
#include <initializer_list>
#include <stdexcept>

#include "game/game.h"

namespace luokapo::test {

// Draws handed out in the order a test scripts them.
class ScriptedRandom final : public game::RandomSource {
public:
    void push(std::initializer_list<float> values) { queue_.insert(queue_.end(), values); }
    float next() override
    {
        if (queue_.empty())
            throw std::logic_error("the rules asked for a draw the test did not script");
        const float v = queue_.front();
        queue_.pop_front();
        return v;
    }

private:
    std::deque<float> queue_;
};

} // namespace luokapo::test
