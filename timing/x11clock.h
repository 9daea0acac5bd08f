// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The X server's clock against the game's. On the game's own machine Xorg,
// Xvfb and Xwayland count milliseconds of the same monotonic clock; on a
// remote display (ssh -X) they are another machine's uptime, which may lie
// anywhere, even a second or two from this one's. One round trip that
// returns the server's time (the SYNC extension's SERVERTIME counter) tells
// which, once, at start.
#pragma once

#include <cstdint>
#include <optional>

struct xcb_connection_t;

namespace luokapo::timing {

struct X11Clock {
    // The server's time less the game's, in milliseconds; none when the
    // server would not tell its time.
    std::optional<std::int32_t> offsetMs;
    // How long the round trip that read it took, in milliseconds.
    double roundTripMs = 0;
    // The server is Xwayland: what it draws, a Wayland compositor shows later.
    // (Told by its extension, or by its outputs' names on Qt's screens.)
    bool xwayland = false;

    // The server's stamps are times on the game's clock, to a few ms.
    bool sameClock() const;
};

X11Clock readX11Clock(xcb_connection_t* c);

// Reads the window system's clock once, where there is one to read (X11),
// and trusts its stamps (`windowSystemStampsTrusted`) only where they are
// this machine's clock. Call once the application exists.
void checkWindowSystemClock();

// The X server the game draws on is Xwayland (known once checked).
bool drawsOnXwayland();

} // namespace luokapo::timing
