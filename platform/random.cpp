// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "random.h"

#include <algorithm>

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

std::optional<std::uint32_t> tickOfEveryRun(double first, double second, std::uint32_t within)
{
    return tickOfEveryRun(std::vector<std::pair<double, double>>{{first, second}}, within);
}

std::optional<std::uint32_t> tickOfEveryRun(const std::vector<std::pair<double, double>>& draws, std::uint32_t within)
{
    if (draws.empty())
        return std::nullopt;
    FixedRandom stream;
    for (std::uint32_t tick = 0; tick < within; ++tick) {
        const float a = stream.next();
        const float b = stream.next();
        if (a != draws.front().first || b != draws.front().second)
            continue;
        FixedRandom rest = stream; // the stream on from this tick, looked at apart
        const bool follows = std::all_of(draws.begin() + 1, draws.end(), [&rest](const auto& d) {
            const float x = rest.next();
            const float y = rest.next();
            return x == d.first && y == d.second;
        });
        if (follows)
            return tick;
    }
    return std::nullopt;
}

} // namespace luokapo::platform
