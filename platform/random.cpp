// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "random.h"

namespace luokapo::platform {

namespace {
constexpr std::mt19937::result_type kFixedSeed = 20260121;
}

FixedRandom::FixedRandom()
    : engine_(kFixedSeed)
{
}

float FixedRandom::next()
{
    // A float holds 24 bits exactly; the top 24 of the engine's 32 make the
    // largest value 1 - 2^-24.
    return static_cast<float>(engine_() >> 8) * 0x1p-24f;
}

} // namespace luokapo::platform
