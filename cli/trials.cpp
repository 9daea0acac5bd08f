// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "trials.h"

#include <charconv>
#include <cstdio>
#include <optional>

#include "cli/export.h"
#include "record/names.h"
#include "stats/course.h"
#include "stats/measures.h"

namespace luokapo::records {

namespace {

constexpr std::string_view kNone = "n/a";

// What the course tells of one tick beyond its fate: when its ball or ring
// came on the screen, when it was first clicked, and when it ended.
struct Moments {
    int tickMs = 0;
    std::optional<int> shownMs;
    std::optional<Onset> shownHow;
    std::optional<int> pressMs;
    std::optional<PressTime> pressHow;
    int endMs = 0;
};

std::vector<Moments> momentsOf(const std::vector<Event>& events)
{
    std::vector<Moments> ticks;
    int lastMs = 0;
    for (const Event& e : events) {
        lastMs = std::max(lastMs, e.atMs);
        switch (e.kind) {
        case Event::Kind::Tick:
            if (!ticks.empty())
                ticks.back().endMs = e.atMs;
            ticks.push_back({e.atMs, {}, {}, {}, {}, e.atMs});
            break;
        case Event::Kind::Shown:
            if (!ticks.empty() && !ticks.back().shownMs) {
                ticks.back().shownMs = e.atMs;
                ticks.back().shownHow = e.onset;
            }
            break;
        case Event::Kind::Press:
            if (!ticks.empty() && !ticks.back().pressMs) {
                ticks.back().pressMs = e.atMs;
                ticks.back().pressHow = e.press;
            }
            break;
        default:
            break;
        }
    }
    if (!ticks.empty())
        ticks.back().endMs = lastMs;
    return ticks;
}

class Row {
public:
    explicit Row(std::string& out)
        : out_(out)
    {
    }
    Row& seconds(std::optional<long long> ms)
    {
        if (!ms || *ms < 0)
            return text(kNone);
        char b[32];
        std::snprintf(b, sizeof b, "%lld.%03lld", *ms / 1000, *ms % 1000);
        return text(b);
    }
    Row& number(std::optional<long long> v)
    {
        if (!v)
            return text(kNone);
        char b[24];
        const auto r = std::to_chars(b, b + sizeof b, *v);
        return text(std::string_view(b, static_cast<std::size_t>(r.ptr - b)));
    }
    Row& flag(std::optional<bool> v) { return v ? number(*v ? 1 : 0) : text(kNone); }
    Row& text(std::string_view s)
    {
        if (!first_)
            out_ += '\t';
        first_ = false;
        out_ += s;
        return *this;
    }
    void end() { out_ += '\n'; }

private:
    std::string& out_;
    bool first_ = true;
};

} // namespace

std::string_view trialsHeader()
{
    return "onset\tduration\ttrial_type\tresponse_time\tgame\tgame_start\ttrial\tcell\trow\tcolumn\tpace\tpressed\t"
           "correct\tguess\tlapse\tonset_stamp\tpress_stamp\tscore_after\n";
}

void appendTrials(std::string& out, const GameRecord& game, long long number)
{
    if (game.events.empty())
        return;
    const Course c = course(game);
    const std::vector<Moments> moments = momentsOf(game.events);
    const std::optional<std::string> start = isoUtc(game.began);
    for (std::size_t i = 0; i < c.ticks.size() && i < moments.size(); ++i) {
        const CourseTick& t = c.ticks[i];
        const Moments& m = moments[i];
        using Fate = CourseTick::Fate;
        const long long onset = m.shownMs.value_or(m.tickMs);
        const bool pressed = t.fate == Fate::Hit || t.fate == Fate::Struck;
        std::optional<long long> response;
        if (t.fate == Fate::Hit && t.reactionMs)
            response = *t.reactionMs;
        else if (t.fate == Fate::Struck && m.pressMs)
            response = std::max<long long>(0, *m.pressMs - onset);
        std::optional<bool> guess, lapse; // for a ball hit in time only
        if (t.fate == Fate::Hit && t.reactionMs) {
            guess = *t.reactionMs < kGuessMs;
            lapse = *t.reactionMs >= kLapseMs;
        }
        Row r(out);
        r.seconds(onset)
            .seconds(std::max<long long>(0, m.endMs - onset))
            .text(t.ball ? "ball" : "ring")
            .seconds(response)
            .number(number)
            .text(start ? std::string_view(*start) : kNone)
            .number(static_cast<long long>(i) + 1)
            .number(t.cell + 1)
            .number(t.cell / 3 + 1)
            .number(t.cell % 3 + 1)
            .number(t.interval)
            .flag(pressed)
            .flag(t.fate == Fate::Hit || t.fate == Fate::Left)
            .flag(guess)
            .flag(lapse)
            .text(m.shownHow ? nameOf(*m.shownHow) : kNone)
            .text(pressed && m.pressHow ? nameOf(*m.pressHow) : kNone)
            .number(t.score)
            .end();
    }
}

int printTrials(const std::string& path)
{
    return printEachGame(path, true, trialsHeader(), appendTrials);
}

} // namespace luokapo::records
