// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "trials.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "cli/export.h"
#include "cli/untabled.h"
#include "game/game.h"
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
        if (!ms)
            return text(kNone);
        const long long whole = *ms < 0 ? -*ms : *ms;
        char b[32];
        std::snprintf(b, sizeof b, "%s%lld.%03lld", *ms < 0 ? "-" : "", whole / 1000, whole % 1000);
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
           "correct\tguess\tlapse\tonset_stamp\tpress_stamp\tscore_after\tpaused\n";
}

void appendTrials(std::string& out, const record::GameRecord& game, long long number)
{
    if (!game.events.empty())
        appendTrials(out, game, stats::course(game), number);
}

void appendTrials(std::string& out, const record::GameRecord& game, const stats::Course& c, long long number)
{
    const std::optional<std::string> start = record::isoUtc(game.began);
    // A game cut off by a crash or a kill has no known end: how long its
    // last cell stayed lit is not known either.
    const bool interrupted = game.end == record::End::Interrupted;
    const auto row = [&](const stats::CourseTick& t, long long trial, std::optional<long long> onset, bool last) {
        using Fate = stats::CourseTick::Fate;
        const bool pressed = t.fate == Fate::Hit || t.fate == Fate::Struck;
        // A click before the picture reached the screen keeps its real,
        // negative time (a ball hit so has no reaction time: it was not
        // there to see). A ball hit with the clock stopped during the trial
        // has none at all.
        std::optional<long long> response;
        if (t.fate == Fate::Hit && t.reactionMs)
            response = *t.reactionMs;
        else if (t.fate == Fate::Hit && !t.paused && t.pressMs && t.pressHow && t.shownMs && *t.pressMs < *t.shownMs)
            response = *t.pressMs - *onset;
        else if (t.fate == Fate::Struck && t.pressMs && onset)
            response = *t.pressMs - *onset;
        std::optional<bool> guess, lapse; // for a ball hit in time only
        if (t.fate == Fate::Hit && t.reactionMs) {
            guess = *t.reactionMs < stats::kGuessMs;
            lapse = *t.reactionMs >= stats::kLapseMs;
        }
        const long long from = onset.value_or(0);
        Row r(out);
        r.seconds(from)
            .seconds(last && interrupted ? std::nullopt : std::optional<long long>(std::max<long long>(0, t.endMs - from)))
            .text(t.ball ? "ball" : "ring")
            .seconds(response)
            .number(number)
            .text(start ? std::string_view(*start) : kNone)
            .number(trial)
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
            .flag(t.paused)
            .end();
    };
    // The cell the game before left lit, struck first: lit when this game
    // began (onset 0), its own onset in the game before.
    if (c.carried)
        row(*c.carried, 0, std::nullopt, c.ticks.empty());
    for (std::size_t i = 0; i < c.ticks.size(); ++i) {
        const stats::CourseTick& t = c.ticks[i];
        if (t.trial)
            row(t, static_cast<long long>(i) + 1, t.shownMs.value_or(t.atMs), i + 1 == c.ticks.size());
    }
}

int printTrials(const std::string& path)
{
    // A game without rows is named, never left out unsaid; with none of
    // them in the table, that is a failure.
    Untabled untabled("the trial table");
    const int status = printEachGame(path, true, trialsHeader(),
                                     [&](std::string& out, const record::GameRecord& g, long long number) {
                                         if (untabled.tables(g, number))
                                             appendTrials(out, g, number);
                                     });
    untabled.tell();
    return untabled.failed(status);
}

} // namespace luokapo::cli
