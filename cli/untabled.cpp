// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "untabled.h"

#include <cstdio>
#include <string>

#include "game/game.h"

namespace luokapo::cli {

// Sorts the games a table has to leave out by reason while the records are being read, then
// reports them together. tables() answers for one game and files the number of a game without
// events under its reason; tell() prints what has been gathered, so it belongs after the last
// game. A number is compared only with the latest run of its reason, so runs stay short when games
// come in ascending order.
bool Untabled::tables(const record::GameRecord& g, long long number)
{
    if (!g.events.empty()) {
        ++tabled_;
        return true;
    }
    // Damage is asked first, so a damaged course is told as damaged whatever rules it names.
    const Why why = g.courseDamaged ? Damaged : !game::hasRules(g.rules) ? OtherRules : NoCourse;
    auto& runs = runs_[why];
    // Games 3, 4, 5 and 9 become the runs 3-5 and 9.
    if (!runs.empty() && runs.back().second + 1 == number)
        runs.back().second = number;
    else
        runs.emplace_back(number, number);
    ++count_;
    return false;
}

void Untabled::tell() const
{
    // The sentences stand in the order of Why, whose values index them.
    static constexpr const char* kWhy[kWhys] = {
        "an earlier version of the game kept no course, so there are no trials to table",
        "the course kept does not decode (the records file is damaged there)",
        "the course was played by rules this version of the game does not have",
    };
    for (int why = 0; why < kWhys; ++why) {
        const auto& runs = runs_[why];
        if (runs.empty())
            continue;
        long long games = 0;
        for (const auto& [first, last] : runs)
            games += last - first + 1;
        std::string named;
        constexpr std::size_t kNamed = 12; // runs named; the rest counted
        for (std::size_t i = 0; i < runs.size() && i < kNamed; ++i) {
            named += i ? ", " : "";
            named += std::to_string(runs[i].first);
            // A run of two reads "3, 4", a longer one "3-5".
            if (runs[i].second != runs[i].first)
                named += (runs[i].second == runs[i].first + 1 ? ", " : "-") + std::to_string(runs[i].second);
        }
        if (runs.size() > kNamed)
            named += " and more";
        if (games == 1)
            std::fprintf(stderr, "luokapo: game %s is not in %s: %s\n", named.c_str(), into_, kWhy[why]);
        else
            std::fprintf(stderr, "luokapo: %lld games are not in %s (%s): %s\n", games, into_, named.c_str(),
                         kWhy[why]);
    }
}

} // namespace luokapo::cli
