// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// Every value the records write as a word, and its word: the records file,
// the export and the packed course spell them so ("time-up", "presented",
// "event", "begin", "start", "button", …). One table for each type.
#pragma once

#include <optional>
#include <string_view>

#include "record/events.h"

namespace luokapo::record {

const char* nameOf(End value);
const char* nameOf(Onset value);
const char* nameOf(PressTime value);
const char* nameOf(Event::Kind value);
const char* nameOf(Event::Began value);
const char* nameOf(Event::By value);

// The value of type E spelled `word`; none for a word it does not have.
template <typename E>
std::optional<E> named(std::string_view word);

// An event's own word: what began the game, how an onset or a press was
// taken ("" for a press with no mouse), who stopped or started the clock, how
// the game ended; "" for a tick.
std::string_view wordOf(const Event& e);
// `e` takes `word` as its own, by its kind; false for a word its kind does
// not have.
bool takeWord(Event& e, std::string_view word);

} // namespace luokapo::record
