// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// A random source that hands out the values it was given, in order: the
// draws a kept tick took, a driver script's `draw` lines, a test's script.
// What it gives when asked for more than it holds is its user's to say.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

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

    void push(float v)
    {
        compact();
        values_.push_back(v);
    }
    void push(std::initializer_list<float> values)
    {
        compact();
        values_.insert(values_.end(), values);
    }
    bool empty() const { return next_ == values_.size(); }

    float next() override
    {
        if (empty())
            return whenEmpty_ ? whenEmpty_() : 0.0f;
        return values_[next_++];
    }

private:
    // The values handed out are forgotten once none is left to hand out;
    // the room they took is kept for the next.
    void compact()
    {
        if (empty()) {
            values_.clear();
            next_ = 0;
        }
    }

    std::vector<float> values_;
    std::size_t next_ = 0;
    std::function<float()> whenEmpty_;
};

} // namespace luokapo::game
