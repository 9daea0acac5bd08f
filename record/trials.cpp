// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "trials.h"

namespace luokapo::record {

std::vector<Trial> trialsOf(const std::vector<Event>& course)
{
    std::vector<Trial> trials;
    int ticks = 0;
    bool struckBeforeAnyTick = false;
    for (std::size_t i = 0; i < course.size(); ++i) {
        const Event& e = course[i];
        switch (e.kind) {
        case Event::Kind::Tick:
            trials.push_back({++ticks, i, e.cell, e.ball});
            break;
        case Event::Kind::Press:
            // A strike locks the board until the next tick: one at most.
            if (ticks == 0 && !struckBeforeAnyTick) {
                struckBeforeAnyTick = true;
                trials.push_back({0, i, e.cell, e.ball});
            }
            break;
        case Event::Kind::End:
            // The tick that ran the time out lit a cell no one could answer.
            if (e.end == End::TimeUp && ticks > 0 && !trials.empty() && trials.back().tick == ticks)
                trials.pop_back();
            return trials;
        default:
            break;
        }
    }
    return trials;
}

TrialCount countOf(const std::vector<Event>& course)
{
    TrialCount n;
    for (const Trial& t : trialsOf(course))
        (t.ball ? n.balls : n.rings) += 1;
    return n;
}

std::optional<TrialCount> trialCountOf(const GameRecord& game)
{
    if (!game.events.empty())
        return countOf(game.events);
    return game.trials.value;
}

} // namespace luokapo::record
