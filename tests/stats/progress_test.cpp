// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The progress chart's columns: games one by one while few, else grouped by
// day, week, month or hundreds, the latest still one by one.

#include <gtest/gtest.h>

#include <cmath>

#include "stats/progress.h"

namespace luokapo::stats {
namespace {

using Point = Digest::Point;

// `games` games, `perDay` a day from 2026-01-05 00:00 UTC (a Monday), each
// game's median its number's last two digits plus 200 ms.
std::vector<Point> history(std::size_t games, std::size_t perDay, std::uint32_t start = 1767571200)
{
    std::vector<Point> points;
    for (std::size_t i = 0; i < games; ++i) {
        const auto day = static_cast<std::uint32_t>(i / perDay);
        const auto within = static_cast<std::uint32_t>((i % perDay) * (80000 / perDay));
        points.push_back({static_cast<float>(200 + i % 100), std::nanf(""), static_cast<int>(i), start + day * 86400 + within});
    }
    return points;
}

TEST(Progress, GroupsOnlyWhatIsTooManyToDrawOneByOne)
{
    struct Case {
        const char* what;
        std::size_t games, perDay;
        GroupedBy by;
        std::size_t groups; // before the 20 latest games
    };
    const Case cases[] = {
        {"a few games", 150, 3, GroupedBy::Game, 150},
        {"ten a day for a hundred days", 1000, 10, GroupedBy::Day, 98},
        {"ten a day for a year", 3650, 10, GroupedBy::Week, 52},
        {"nine a day for three years", 10000, 9, GroupedBy::Month, 37},
        {"a thousand a day", 3000, 1000, GroupedBy::Hundred, 30},
        {"a hundred thousand over eight years", 100000, 34, GroupedBy::Month, 97},
        {"a hundred thousand in three months", 100000, 1100, GroupedBy::Day, 91},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Point> points = history(c.games, c.perDay);
        const Progress p = progress(points, 0, points.size());
        EXPECT_EQ(p.by, c.by);
        const std::size_t singles = c.by == GroupedBy::Game ? 0 : 20;
        ASSERT_EQ(p.columns.size(), c.groups + singles);
        EXPECT_LE(p.columns.size(), 150u + 20u);
        // Every game in exactly one column, in order; the latest alone.
        std::size_t next = 0;
        for (const Column& col : p.columns) {
            EXPECT_EQ(col.first, next);
            EXPECT_GT(col.last, col.first);
            next = col.last;
        }
        EXPECT_EQ(next, points.size());
        for (std::size_t k = p.columns.size() - singles; k < p.columns.size(); ++k)
            EXPECT_TRUE(p.columns[k].single());
    }
}

TEST(Progress, AGroupIsItsMedianAndMiddleHalfAndItsDaysAreLocal)
{
    // A day of 100 games with medians 200..299 and scores 0..99.
    const std::vector<Point> points = history(300, 100);
    const Progress p = progress(points, 0, points.size(), 0, 3, 20);
    ASSERT_EQ(p.by, GroupedBy::Day);
    const Column& first = p.columns.front();
    EXPECT_EQ(first.last - first.first, 100u);
    EXPECT_DOUBLE_EQ(*first.medianMs, 249.5);
    EXPECT_DOUBLE_EQ(*first.q1Ms, 224.75);
    EXPECT_DOUBLE_EQ(*first.q3Ms, 274.25);
    EXPECT_EQ(first.score, 50);

    // Games either side of UTC midnight: two days in UTC, one two hours
    // west of it, where they all fall in the evening before.
    std::vector<Point> two = {{250, NAN, 0, 1767571200 - 1800}, {260, NAN, 0, 1767571200 + 1800}};
    two.insert(two.end(), 30, Point{270, NAN, 0, 1767571200 + 3600});
    EXPECT_EQ(progress(two, 0, two.size(), 0, 2, 0).columns.size(), 2u);
    EXPECT_EQ(progress(two, 0, two.size(), -7200, 2, 0).columns.size(), 1u);
    // A stretch of a history: only its games.
    const Progress part = progress(points, 250, 300);
    ASSERT_EQ(part.columns.size(), 50u);
    EXPECT_EQ(part.columns.front().first, 250u);
    // Games with no timed hit: a column with no times.
    std::vector<Point> untimed(200, Point{NAN, NAN, 100, 1767571200});
    const Progress none = progress(untimed, 0, untimed.size());
    EXPECT_FALSE(none.columns.front().medianMs);
    EXPECT_EQ(none.columns.front().score, 100);
}

} // namespace
} // namespace luokapo::stats
