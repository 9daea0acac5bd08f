// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "names.h"

#include <type_traits>
#include <utility>

namespace luokapo::record {

namespace {

// Translates the records' enums to words and back through one table for each enum, so both
// directions share a single spelling. nameOf and named search the table their type selects; wordOf
// for an event and takeWord build on them, using the event's kind to pick the field the word
// belongs to.
template <typename E>
struct Words;

// Variadic because the commas inside the braced pairs would otherwise split them into separate
// macro arguments.
#define LUOKAPO_WORDS(E, ...)                                                  \
    template <>                                                                \
    struct Words<E> {                                                          \
        static constexpr std::pair<E, const char*> table[] = {__VA_ARGS__};    \
    }

using Kind = Event::Kind;
using Began = Event::Began;
using By = Event::By;

LUOKAPO_WORDS(End, {End::TimeUp, "time-up"}, {End::GameOver, "game-over"}, {End::Back, "back"},
              {End::Restart, "restart"}, {End::Start, "start"}, {End::Exit, "exit"},
              {End::Interrupted, "interrupted"});
LUOKAPO_WORDS(Onset, {Onset::Presented, "presented"}, {Onset::Server, "server"},
              {Onset::Composited, "composited"}, {Onset::Delivered, "delivered"});
// The word for WindowSystem is "event", unlike its enumerator's name.
LUOKAPO_WORDS(PressTime, {PressTime::WindowSystem, "event"}, {PressTime::Delivered, "delivered"});
LUOKAPO_WORDS(Kind, {Kind::Begin, "begin"}, {Kind::Tick, "tick"}, {Kind::Shown, "shown"}, {Kind::Press, "press"},
              {Kind::Stop, "stop"}, {Kind::Go, "go"}, {Kind::End, "end"});
LUOKAPO_WORDS(Began, {Began::Start, "start"}, {Began::Restart, "restart"}, {Began::Tick, "tick"},
              {Began::Strike, "strike"});
LUOKAPO_WORDS(By, {By::Button, "button"}, {By::Records, "records"});

#undef LUOKAPO_WORDS

template <typename E>
const char* wordOf(E value)
{
    for (const auto& [v, word] : Words<E>::table)
        if (v == value)
            return word;
    // Reached only by a value with no row in its table.
    return "";
}

} // namespace

const char* nameOf(End value) { return wordOf(value); }
const char* nameOf(Onset value) { return wordOf(value); }
const char* nameOf(PressTime value) { return wordOf(value); }
const char* nameOf(Event::Kind value) { return wordOf(value); }
const char* nameOf(Event::Began value) { return wordOf(value); }
const char* nameOf(Event::By value) { return wordOf(value); }

// The match is exact, case included; no table holds an empty word, so an empty one gives none.
template <typename E>
std::optional<E> named(std::string_view word)
{
    for (const auto& [v, w] : Words<E>::table)
        if (word == w)
            return v;
    return std::nullopt;
}

// The template's body is visible only in this file, so each enum that others look up needs its
// instantiation here, as well as its table above.
template std::optional<End> named<End>(std::string_view);
template std::optional<Onset> named<Onset>(std::string_view);
template std::optional<PressTime> named<PressTime>(std::string_view);
template std::optional<Event::Kind> named<Event::Kind>(std::string_view);
template std::optional<Event::Began> named<Event::Began>(std::string_view);
template std::optional<Event::By> named<Event::By>(std::string_view);

// The word alone is ambiguous: "delivered" is both an Onset and a PressTime, and "start" both a
// Began and an End. It can be read back only together with the kind.
std::string_view wordOf(const Event& e)
{
    using Kind = Event::Kind;
    switch (e.kind) {
    case Kind::Begin:
        return nameOf(e.began);
    case Kind::Shown:
        return nameOf(e.onset);
    case Kind::Press:
        return e.press ? nameOf(*e.press) : "";
    case Kind::Stop:
    case Kind::Go:
        return nameOf(e.by);
    case Kind::End:
        return nameOf(e.end);
    case Kind::Tick:
        break;
    }
    return "";
}

// The reverse of wordOf: e.kind must already be set, as it chooses the table. An unknown word
// returns false and leaves the event as it was.
bool takeWord(Event& e, std::string_view word)
{
    using Kind = Event::Kind;
    const auto into = [word](auto& field) {
        // decltype gives a reference type here; without it stripped, no Words table would match.
        const auto v = named<std::remove_reference_t<decltype(field)>>(word);
        if (v)
            field = *v;
        return v.has_value();
    };
    switch (e.kind) {
    case Kind::Begin:
        return into(e.began);
    case Kind::Shown:
        return into(e.onset);
    case Kind::Press: {
        if (word.empty()) {
            e.press.reset(); // no mouse
            return true;
        }
        // The field is an optional, which has no table, so the word is read into a plain PressTime
        // first.
        PressTime how{};
        const bool known = into(how);
        if (known)
            e.press = how;
        return known;
    }
    case Kind::Stop:
    case Kind::Go:
        return into(e.by);
    case Kind::End:
        return into(e.end);
    case Kind::Tick:
        break;
    }
    // A tick has no word, so only an empty one is accepted.
    return word.empty();
}

} // namespace luokapo::record
