// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The window system's 32-bit milliseconds put on the game's clock: made
// whole across the wrap, believed only a plausible short while before
// their delivery.

#include <gtest/gtest.h>

#include "timing/windowclock.h"

namespace luokapo::timing {
namespace {

using std::chrono::milliseconds;

TEST(WindowClock, StampsAreMadeWholeOrRefused)
{
    struct Case {
        const char* what;
        std::int64_t deliveredMs; // on the game's clock
        std::uint64_t stamp;      // the window system's 32 bits
        std::optional<std::int64_t> expectedMs;
    };
    const std::int64_t wrap = std::int64_t(1) << 32;
    const Case cases[] = {
        {"a moment before", 5'000'000, 5'000'000 - 12, 5'000'000 - 12},
        {"on the very millisecond", 5'000'000, 5'000'000, 5'000'000},
        {"just after the wrap, stamped just before it", wrap + 5, wrap - 7, wrap - 7},
        {"many wraps on", 3 * wrap + 100, 40, 3 * wrap + 40},
        {"as long before as is believed", 5'000'000, 5'000'000 - 3000, 5'000'000 - 3000},
        {"longer before than is believed", 5'000'000, 5'000'000 - 3001, std::nullopt},
        {"from the future: another clock", 5'000'000, 5'000'000 + 1, std::nullopt},
        {"no stamp at all", 5'000'000, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto at = fromWindowSystemMs(c.stamp, Instant(milliseconds(c.deliveredMs) + std::chrono::microseconds(700)));
        if (c.expectedMs)
            EXPECT_EQ(at, Instant(milliseconds(*c.expectedMs))) << c.what;
        else
            EXPECT_EQ(at, std::nullopt) << c.what;
    }
}

} // namespace
} // namespace luokapo::timing
