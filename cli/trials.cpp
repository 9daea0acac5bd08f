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

namespace luokapo::cli {

namespace {

constexpr std::string_view kNone = "n/a";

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

void appendTrials(std::string& out, const record::GameRecord& game, long long number)
{
    if (game.events.empty())
        return;
    const stats::Course c = stats::course(game);
    const std::optional<std::string> start = record::isoUtc(game.began);
    for (std::size_t i = 0; i < c.ticks.size(); ++i) {
        const stats::CourseTick& t = c.ticks[i];
        using Fate = stats::CourseTick::Fate;
        const long long onset = t.shownMs.value_or(t.atMs);
        const bool pressed = t.fate == Fate::Hit || t.fate == Fate::Struck;
        std::optional<long long> response;
        if (t.fate == Fate::Hit && t.reactionMs)
            response = *t.reactionMs;
        else if (t.fate == Fate::Struck && t.pressMs)
            response = std::max<long long>(0, *t.pressMs - onset);
        std::optional<bool> guess, lapse; // for a ball hit in time only
        if (t.fate == Fate::Hit && t.reactionMs) {
            guess = *t.reactionMs < stats::kGuessMs;
            lapse = *t.reactionMs >= stats::kLapseMs;
        }
        Row r(out);
        r.seconds(onset)
            .seconds(std::max<long long>(0, t.endMs - onset))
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
            .text(t.shownHow ? record::nameOf(*t.shownHow) : kNone)
            .text(pressed && t.pressHow ? record::nameOf(*t.pressHow) : kNone)
            .number(t.score)
            .end();
    }
}

int printTrials(const std::string& path)
{
    return printEachGame(path, true, trialsHeader(), appendTrials);
}

} // namespace luokapo::cli
