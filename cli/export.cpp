// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "export.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "record/names.h"
#include "stats/measures.h"
#include "store/store.h"

namespace luokapo::cli {

namespace {

// The line is written as Qt's compact JSON writes an object (its keys in
// order, no blanks), by hand: a history of years prints in a moment.
class Line {
public:
    // Holds the caller's string by reference, so the string must outlive the Line, and several
    // Lines may append to the same one in turn.
    explicit Line(std::string& out)
        : out_(out)
    {
    }
    Line& open()
    {
        out_ += '{';
        // Tells the next key() that it needs no comma before it. key() turns it off, so every
        // later key of the object gets one.
        first_ = true;
        return *this;
    }
    Line& close()
    {
        out_ += '}';
        first_ = false;
        return *this;
    }
    // The key goes out as it is, with no escaping, so pass plain names without quotes, backslashes
    // or control characters. The value must follow at once, as nothing here checks that one did.
    Line& key(const char* k)
    {
        if (!first_)
            out_ += ',';
        first_ = false;
        out_ += '"';
        out_ += k;
        out_ += "\":";
        return *this;
    }
    Line& number(std::int64_t v)
    {
        // Room enough: the longest 64-bit value, the most negative, takes 20 characters.
        char b[24];
        const auto r = std::to_chars(b, b + sizeof b, v);
        out_.append(b, r.ptr);
        return *this;
    }
    Line& real(double v)
    {
        char b[32];
        // Without a precision argument to_chars gives the shortest digits that read back as the
        // same double, whatever the locale, so 0.25 is written as 0.25.
        const auto r = std::to_chars(b, b + sizeof b, v);
        out_.append(b, r.ptr);
        return *this;
    }
    Line& text(std::string_view s)
    {
        out_ += '"';
        for (const char c : s) {
            if (c == '"' || c == '\\') {
                out_ += '\\';
                out_ += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                char b[8];
                std::snprintf(b, sizeof b, "\\u%04x", c);
                out_ += b;
            } else {
                out_ += c;
            }
        }
        out_ += '"';
        return *this;
    }
    Line& truth(bool b)
    {
        out_ += b ? "true" : "false";
        return *this;
    }
    Line& null()
    {
        out_ += "null";
        return *this;
    }
    // Writes exactly `count` entries, whatever the size of `values`: with count 3, {4, none} gives
    // [4,null,null]. Entries past count are left out.
    Line& list(const std::vector<std::optional<int>>& values, std::size_t count)
    {
        out_ += '[';
        for (std::size_t i = 0; i < count; ++i) {
            if (i)
                out_ += ',';
            if (i < values.size() && values[i])
                number(*values[i]);
            else
                null();
        }
        out_ += ']';
        return *this;
    }
    // For brackets and commas of arrays written by hand. It leaves first_ alone, so the caller
    // sets the commas between elements itself.
    void raw(char c) { out_ += c; }

private:
    std::string& out_;
    bool first_ = true;
};

// One event of a course, its keys in order; cells 1–9 as in "cells".
void event(Line& j, const record::Event& e)
{
    using K = record::Event::Kind;
    // The keys go out in alphabetical order, which is why the same kinds are tested again and
    // again below. A new key belongs at its place in that order, not beside others of its kind.
    j.open().key("at").number(e.atMs);
    const bool counters = e.kind == K::Begin || e.kind == K::Tick || e.kind == K::Press;
    if (e.kind == K::Tick || e.kind == K::Begin)
        j.key("ball").truth(e.ball);
    if (e.kind == K::Begin)
        j.key("by").text(nameOf(e.began));
    if (e.kind == K::Stop || e.kind == K::Go)
        j.key("by").text(nameOf(e.by));
    // Cells are counted from 0 in the event and from 1 in the output: cell 0 is written as 1.
    if (counters)
        j.key("cell").number(e.cell + 1);
    if (e.kind == K::Tick) {
        j.key("draws");
        j.raw('[');
        j.real(e.draw1);
        j.raw(',');
        j.real(e.draw2);
        j.raw(']');
    }
    j.key("event").text(nameOf(e.kind));
    if (counters)
        j.key("highest").number(e.highest);
    // A press keeps its hit or miss in the same field that says, for a tick or a beginning,
    // whether the cell holds a ball.
    if (e.kind == K::Press)
        j.key("hit").truth(e.ball);
    if (e.kind == K::End)
        j.key("how").text(nameOf(e.end));
    if (e.kind == K::Begin || e.kind == K::Tick)
        j.key("pace").number(e.interval);
    if (counters)
        j.key("score").number(e.score);
    if (e.kind == K::Shown)
        j.key("stamp").text(record::nameOf(e.onset));
    if (e.kind == K::Press) {
        j.key("stamp");
        if (e.press)
            j.text(record::nameOf(*e.press));
        else
            j.null();
    }
    j.close();
}

// A time as its date, or null for one that is no date.
void date(Line& j, std::int64_t seconds)
{
    if (const auto iso = record::isoUtc(seconds))
        j.text(*iso);
    else
        j.null();
}

} // namespace

void appendJsonLine(std::string& out, const record::GameRecord& game, bool withCourse)
{
    Line j(out);
    const stats::Measures m = stats::measuresOf(game);
    // The unnamed parameter is there for order: the call passes j.key(…), which is evaluated
    // before the body runs, so the key is written ahead of its value. date() is called in the same
    // way.
    const auto rate = [&j](Line&, std::optional<double> r) {
        if (r)
            j.real(std::round(*r * 1e4) / 1e4); // to four places
        else
            j.null(); // nothing of the kind was shown
    };
    j.open();
    j.key("balls_shown").number(m.ballsShown);
    date(j.key("began"), game.began);
    j.key("carried").number(game.carried);
    j.key("cells").list(game.cells, game.hits.size()); // one for each hit; null where it was not kept
    if (withCourse) {
        j.key("course");
        if (game.events.empty()) {
            j.null();
        } else {
            j.raw('[');
            for (std::size_t i = 0; i < game.events.size(); ++i) {
                if (i)
                    j.raw(',');
                // A Line of its own for each event: open() and close() set first_, and sharing j
                // would upset the commas of the game's own object.
                Line inner(out);
                event(inner, game.events[i]);
            }
            j.raw(']');
        }
        if (game.courseDamaged)
            j.key("course_damaged").truth(true);
        if (game.rules != luokapo::game::kRulesVersion)
            j.key("course_rules").number(game.rules); // played by rules this game does not have: not read
    }
    rate(j.key("d_prime"), m.dPrime());
    // A game with no end kept is given the word "interrupted", so this key holds text in either
    // case.
    j.key("end").text(game.end ? nameOf(*game.end) : "interrupted");
    date(j.key("ended"), game.ended);
    rate(j.key("false_alarm_rate"), m.falseAlarmRate());
    j.key("guesses").number(m.guesses);
    j.key("highest").number(game.highest);
    rate(j.key("hit_rate"), m.hitRate());
    j.key("hits").list(game.hits, game.hits.size());
    j.key("lapses").number(m.lapses);
    j.key("level").number(game.level);
    j.key("missed").number(game.missed);
    j.key("onset").text(record::nameOf(game.onset));
    j.key("rings").number(game.rings);
    j.key("rings_shown").number(m.ringsShown);
    j.key("score").number(game.score);
    j.key("ticks").number(game.ticks);
    j.close();
    out += '\n';
}

int readEachGame(const std::string& path, bool withCourse, const TakeGame& take)
{
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec))
        return 0; // nothing recorded yet
    store::Store store;
    store.openToRead(path);
    if (store.status().problem) {
        std::fprintf(stderr, "luokapo: cannot read the records file %s\n", path.c_str());
        return 1;
    }
    long long number = 0;
    bool going = true;
    const bool whole = store.eachGame(
        [&](record::GameRecord& g) {
            // Kept outside the callback, because a walk cut short by `take` must be told apart
            // from one cut short by the file.
            going = take(g, ++number);
            return going;
        },
        withCourse);
    // Only a walk that `take` did not stop is reported as a reading error. One that it stopped
    // still gives status 1 below, but with no message from here.
    if (!whole && going) {
        std::fprintf(stderr, "luokapo: the records file %s could not be read to its end\n", path.c_str());
        return 1;
    }
    return going ? 0 : 1;
}

int printEachGame(const std::string& path, bool withCourse, std::string_view head, const AppendGame& append)
{
    std::string out(head);
    // Twice the size at which the buffer is written out, so a game that carries it past that mark
    // seldom makes it grow.
    out.reserve(1 << 17);
    bool written = true;
    const auto flush = [&] {
        // Once a write has failed, `written` stays false and fwrite is not called again. The
        // buffer is emptied all the same.
        written = written && std::fwrite(out.data(), 1, out.size(), stdout) == out.size();
        out.clear();
    };
    // A game at a time, out as soon as a page of them is ready.
    const int status = readEachGame(path, withCourse, [&](const record::GameRecord& g, long long number) {
        append(out, g, number);
        if (out.size() >= (1 << 16))
            flush();
        // False after a failed write, which stops the reading: there is no use in going through
        // the rest of the history for an output that is gone.
        return written;
    });
    // Writes what is left below the 64 KiB mark. With no records file this is where `head` goes
    // out.
    flush();
    // fwrite may only have filled stdio's buffer, so an error such as a full disk can first show
    // here. fflush stands first in the condition so that it runs even after an earlier failure.
    written = std::fflush(stdout) == 0 && written;
    return status == 0 && written ? 0 : 1;
}

int printRecords(const std::string& path, bool withCourse)
{
    return printEachGame(path, withCourse, {},
                         [withCourse](std::string& out, const record::GameRecord& g, long long) { appendJsonLine(out, g, withCourse); });
}

} // namespace luokapo::cli
