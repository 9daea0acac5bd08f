// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "events.h"

namespace luokapo::records {

// Resets the fields an event's kind does not use, so two events that differ only in such leftovers
// compare equal. A Press, for example, keeps its cell, ball, score, highest and press, while its
// interval and draws go back to 0.
Event kept(Event e)
{
    using Kind = Event::Kind;
    const Event none;
    const bool counters = e.kind == Kind::Begin || e.kind == Kind::Tick || e.kind == Kind::Press;
    if (!counters)
        e.cell = 0, e.ball = false, e.score = 0, e.highest = 0;
    if (e.kind != Kind::Begin && e.kind != Kind::Tick)
        e.interval = 0;
    if (e.kind != Kind::Tick)
        e.draw1 = 0, e.draw2 = 0;
    if (e.kind != Kind::Begin)
        e.began = none.began;
    if (e.kind != Kind::Shown)
        e.onset = none.onset;
    if (e.kind != Kind::Press)
        e.press = none.press;
    if (e.kind != Kind::Stop && e.kind != Kind::Go)
        e.by = none.by;
    if (e.kind != Kind::End)
        e.end = none.end;
    return e;
}

} // namespace luokapo::records
