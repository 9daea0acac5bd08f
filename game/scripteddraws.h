// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// A random source that hands out the values it was given, in order: the
// draws a kept tick took, a driver script's `draw` lines, a test's script.
// What it gives when asked for more than it holds is its user's to say.
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <utility>

#include "game/game.h"

namespace luokapo::game {

class ScriptedDraws : public RandomSource {
public:
    // `whenEmpty` answers a draw asked for with none left (0 unless told).
    explicit ScriptedDraws(std::function<float()> whenEmpty = {})
        : whenEmpty_(std::move(whenEmpty))
    {
    }
    ScriptedDraws(std::initializer_list<float> values, std::function<float()> whenEmpty = {})
        : values_(values)
        , whenEmpty_(std::move(whenEmpty))
    {
    }

    void push(float v) { values_.push_back(v); }
    void push(std::initializer_list<float> values) { values_.insert(values_.end(), values); }
    bool empty() const { return values_.empty(); }

    float next() override
    {
        if (values_.empty())
            return whenEmpty_ ? whenEmpty_() : 0.0f;
        const float v = values_.front();
        values_.pop_front();
        return v;
    }

private:
    std::deque<float> values_;
    std::function<float()> whenEmpty_;
};

} // namespace luokapo::game
