// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "events.h"

#include <utility>

namespace luokapo::records {

namespace {

// Both lookups below scan this one table, so a spelling goes both ways: Kind::Tick gives "tick"
// and "tick" gives Kind::Tick. A kind without a row here gets an empty string from kindName, and
// kindFromName cannot return it.
constexpr std::pair<Event::Kind, const char*> kKindNames[] = {
    {Event::Kind::Begin, "begin"}, {Event::Kind::Tick, "tick"}, {Event::Kind::Shown, "shown"},
    {Event::Kind::Press, "press"}, {Event::Kind::Stop, "stop"}, {Event::Kind::Go, "go"},
    {Event::Kind::End, "end"},
};

} // namespace

const char* kindName(Event::Kind kind)
{
    for (const auto& [k, name] : kKindNames)
        if (k == kind)
            return name;
    return "";
}

std::optional<Event::Kind> kindFromName(const std::string& name)
{
    for (const auto& [k, n] : kKindNames)
        if (name == n)
            return k;
    return std::nullopt;
}

} // namespace luokapo::records
