// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "x11clock.h"

#include <QGuiApplication>
#include <QScreen>

#include <xcb/sync.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "timing/screenonset.h"
#include "timing/windowclock.h"

namespace luokapo::timing {

namespace {

// Further apart than this, the server's stamps are another clock's.
constexpr double kSameClockMs = 5;

bool xwaylandSeen = false;

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> reply(T* r)
{
    return Reply<T>(r, &std::free);
}

std::optional<xcb_sync_counter_t> serverTimeCounter(xcb_connection_t* c)
{
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_sync_id);
    if (!ext || !ext->present)
        return std::nullopt;
    if (!reply(xcb_sync_initialize_reply(c, xcb_sync_initialize(c, 3, 1), nullptr)))
        return std::nullopt;
    auto counters = reply(xcb_sync_list_system_counters_reply(c, xcb_sync_list_system_counters(c), nullptr));
    if (!counters)
        return std::nullopt;
    // Each counter: its id, resolution and name, padded to four bytes (read
    // by hand: the generated iterator leaves the padding out).
    constexpr std::size_t kHead = 14; // id 4, resolution 8, name length 2
    const auto* at = reinterpret_cast<const std::uint8_t*>(counters.get() + 1);
    const std::uint8_t* const end = at + counters->length * 4;
    for (std::uint32_t i = 0; i < counters->counters_len && at + kHead <= end; ++i) {
        xcb_sync_counter_t id;
        std::uint16_t length;
        std::memcpy(&id, at, sizeof id);
        std::memcpy(&length, at + 12, sizeof length);
        const auto* name = at + kHead;
        if (length == 10 && name + length <= end && std::memcmp(name, "SERVERTIME", 10) == 0)
            return id;
        at += (kHead + length + 3) & ~std::size_t(3);
    }
    return std::nullopt;
}

double msOf(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
}

} // namespace

bool X11Clock::sameClock() const
{
    // The server read its clock somewhere within the round trip, and counts
    // whole milliseconds.
    return offsetMs && std::abs(*offsetMs) <= roundTripMs / 2 + 1 + kSameClockMs;
}

X11Clock readX11Clock(xcb_connection_t* c)
{
    X11Clock clock;
    const char name[] = "XWAYLAND";
    if (auto ext = reply(xcb_query_extension_reply(c, xcb_query_extension(c, sizeof name - 1, name), nullptr)))
        clock.xwayland = ext->present;
    // Before its extension (Xwayland 23.1), only the names it gives its
    // outputs tell it.
    if (qGuiApp)
        for (const QScreen* screen : QGuiApplication::screens())
            clock.xwayland = clock.xwayland || screen->name().startsWith(QLatin1String("XWAYLAND"));
    const auto counter = serverTimeCounter(c);
    if (!counter)
        return clock;
    // The quickest of a few round trips: the least room for doubt.
    for (int i = 0; i < 3; ++i) {
        const auto before = std::chrono::steady_clock::now();
        auto value = reply(xcb_sync_query_counter_reply(c, xcb_sync_query_counter(c, *counter), nullptr));
        const auto after = std::chrono::steady_clock::now();
        if (!value)
            break;
        const double roundTrip = msOf(after) - msOf(before);
        if (clock.offsetMs && roundTrip >= clock.roundTripMs)
            continue;
        // 32 bits of milliseconds on both sides, as the server's stamps are.
        const auto game = static_cast<std::uint32_t>(static_cast<std::int64_t>((msOf(before) + msOf(after)) / 2));
        clock.offsetMs = static_cast<std::int32_t>(value->counter_value.lo - game);
        clock.roundTripMs = roundTrip;
    }
    return clock;
}

void checkWindowSystemClock()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return; // Wayland's compositor and the game share the machine's clock
    const X11Clock clock = readX11Clock(x11->connection());
    xwaylandSeen = clock.xwayland;
    trustWindowSystemStamps(clock.sameClock());
    if (clock.offsetMs)
        qCDebug(lcTiming, "X server clock %+d ms from the game's (round trip %.2f ms): %s", *clock.offsetMs,
                clock.roundTripMs, clock.sameClock() ? "its stamps are trusted" : "its stamps are not trusted");
    else
        qCDebug(lcTiming, "the X server does not tell its time: its stamps are not trusted");
}

bool drawsOnXwayland()
{
    return xwaylandSeen;
}

} // namespace luokapo::timing
