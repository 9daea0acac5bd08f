// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The window system's own clock, put on the game's. X servers and Wayland
// compositors stamp input events (and an X server its drawing) with 32 bits
// of milliseconds that wrap every 49.7 days; on the machines the game runs
// on they count the same monotonic clock as std::chrono::steady_clock. A
// stamp is made whole against the moment it was delivered and trusted only
// when it lies a plausible short while before that moment.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "timing/stamps.h"

class QInputEvent;

namespace luokapo::timing {

using Instant = std::chrono::steady_clock::time_point;

// The longest a stamp may lie before its delivery and still be believed: a
// busy or briefly stopped game hears of events late, a clock of another
// kind is off by far more.
inline constexpr std::chrono::milliseconds kLatestDelivery{3000};

// The window system's `ms` on the game's clock (the start of that
// millisecond), or none when it is no plausible stamp of a moment shortly
// before `deliveredAt`.
std::optional<Instant> fromWindowSystemMs(std::uint64_t ms, Instant deliveredAt);

// An input event's own time, or its delivery now when it has none to trust.
Stamp eventTime(const QInputEvent& event);

// Whether the window system's stamps are times on the game's clock at all:
// true until a check at start (x11clock.h) finds they are another clock's.
bool windowSystemStampsTrusted();
void trustWindowSystemStamps(bool trusted);

} // namespace luokapo::timing
