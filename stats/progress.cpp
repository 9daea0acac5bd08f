// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "progress.h"

#include <algorithm>
#include <cmath>

namespace luokapo::stats {

namespace {

// Turns a stretch of game points into chart columns. A stretch that fits gets one column a game; a
// longer one is split, its older part grouped by the first unit that makes few enough groups and
// its tail left one by one. Points are walked in the order given and never sorted, so a group is a
// run of neighbours with the same group number.
constexpr std::int64_t kDay = 86400;

// The group a game falls in, by unit: the day, the week (from Monday; 1
// January 1970 was a Thursday), the month, counted from 1970.
std::int64_t groupOf(GroupedBy by, std::int64_t local)
{
    // Rounds down, not towards zero, so that a time before 1970 falls in the right day: -1 gives
    // day -1, not day 0.
    const std::int64_t day = local >= 0 ? local / kDay : (local - kDay + 1) / kDay;
    switch (by) {
    case GroupedBy::Day:
        return day;
    case GroupedBy::Week:
        return (day + 3) >= 0 ? (day + 3) / 7 : (day + 3 - 6) / 7;
    case GroupedBy::Month: {
        // The civil date of a day, after Howard Hinnant's days_from_civil.
        const std::int64_t z = day + 719468;
        const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
        const std::int64_t doe = z - era * 146097;
        const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        // Years are counted from March here, which puts the leap day last; mp 0 is March and 10 is
        // January, so January and February move on to the next civil year. Day 0 gives doy 306, mp
        // 10, month 1, year 1970.
        const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        const std::int64_t mp = (5 * doy + 2) / 153;
        const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
        const std::int64_t year = yoe + era * 400 + (month <= 2);
        return year * 12 + month - 1;
    }
    case GroupedBy::Game:
    case GroupedBy::Hundred:
        break;
    }
    return 0;
}

// The value at `share` of the sorted `v`, between neighbours.
double at(const std::vector<float>& v, double share)
{
    // `v` must not be empty, or the size less one wraps round. With four values a share of 0.25
    // gives position 0.75: three quarters of the way from the first to the second.
    const double pos = share * static_cast<double>(v.size() - 1);
    const auto lo = static_cast<std::size_t>(std::floor(pos));
    const std::size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (pos - static_cast<double>(lo));
}

Column columnOf(const std::vector<Digest::Point>& points, std::size_t first, std::size_t last,
                std::vector<float>& medians, std::vector<int>& scores)
{
    Column c;
    c.first = first;
    c.last = last;
    c.began = points[first].began;
    medians.clear();
    scores.clear();
    for (std::size_t i = first; i < last; ++i) {
        // An untimed game has NaN here. It must stay out, for NaN has no place in a sort's order,
        // but its score still counts below.
        if (!std::isnan(points[i].medianMs))
            medians.push_back(points[i].medianMs);
        scores.push_back(points[i].score);
    }
    if (!medians.empty()) {
        std::sort(medians.begin(), medians.end());
        c.medianMs = at(medians, 0.5);
        c.q1Ms = at(medians, 0.25);
        c.q3Ms = at(medians, 0.75);
    }
    // An even count takes the upper of the two middle scores: of 10, 20, 30, 40 it is 30. The
    // range must hold at least one game.
    const std::size_t middle = scores.size() / 2;
    std::nth_element(scores.begin(), scores.begin() + static_cast<std::ptrdiff_t>(middle), scores.end());
    c.score = scores[middle];
    return c;
}

} // namespace

Progress progress(const std::vector<Digest::Point>& points, std::size_t from, std::size_t to, int offsetSeconds,
                  std::size_t most, std::size_t singles)
{
    Progress made;
    // The end is clamped first and the start to it, so that the unsigned `to - from` cannot wrap.
    to = std::min(to, points.size());
    from = std::min(from, to);
    std::vector<float> medians;
    std::vector<int> scores;
    if (to - from <= most) {
        for (std::size_t i = from; i < to; ++i)
            made.columns.push_back(columnOf(points, i, i + 1, medians, scores));
        return made;
    }
    const std::size_t grouped = to - std::min(singles, most / 4);
    // Widened to signed 64 bits before the offset is added, so that an offset west of UTC can take
    // the sum below zero.
    const auto local = [&](std::size_t i) { return static_cast<std::int64_t>(points[i].began) + offsetSeconds; };
    // The finest unit whose groups are few enough; hundreds of games where
    // even the days are too full to read (a day's median of hundreds).
    const auto count = [&](GroupedBy by) {
        std::size_t groups = 0;
        std::int64_t last = 0;
        for (std::size_t i = from; i < grouped; ++i) {
            const std::int64_t g = groupOf(by, local(i));
            // Counts runs, just as the loop that builds the columns does, so a clock set back
            // opens a new group in both.
            if (i == from || g != last)
                ++groups, last = g;
        }
        return groups;
    };
    made.by = GroupedBy::Hundred;
    for (const GroupedBy by : {GroupedBy::Day, GroupedBy::Week, GroupedBy::Month}) {
        const std::size_t groups = count(by);
        if (groups <= most) {
            // A few days of hundreds of games each: hundreds read better.
            if (by == GroupedBy::Day && (grouped - from) / groups > 100 && (grouped - from + 99) / 100 <= most)
                break;
            // Leaving the loop without reaching this keeps Hundred: 3000 games over 10 days are
            // 300 a day and make only 30 hundreds.
            made.by = by;
            break;
        }
    }
    if (made.by == GroupedBy::Hundred) {
        // Rounded up to a whole hundred: 20000 games with `most` 150 give 133, so 200 a column and
        // 100 columns.
        const std::size_t size = std::max<std::size_t>(100, ((grouped - from) / most + 99) / 100 * 100);
        for (std::size_t i = from; i < grouped; i += size)
            made.columns.push_back(columnOf(points, i, std::min(grouped, i + size), medians, scores));
    } else {
        for (std::size_t i = from; i < grouped;) {
            const std::int64_t g = groupOf(made.by, local(i));
            std::size_t j = i + 1;
            while (j < grouped && groupOf(made.by, local(j)) == g)
                ++j;
            made.columns.push_back(columnOf(points, i, j, medians, scores));
            i = j;
        }
    }
    for (std::size_t i = grouped; i < to; ++i)
        made.columns.push_back(columnOf(points, i, i + 1, medians, scores));
    return made;
}

} // namespace luokapo::stats
