// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>

#include "game/scripteddraws.h"

namespace luokapo::test {

// Draws handed out in the order a test scripts them; a draw the test did
// not script fails it.
class ScriptedRandom final : public game::ScriptedDraws {
public:
    ScriptedRandom()
        : ScriptedDraws([]() -> float { throw std::logic_error("the rules asked for a draw the test did not script"); })
    {
    }
};

} // namespace luokapo::test
