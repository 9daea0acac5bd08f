// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// What the game makes of the X server's clock, as it reads it at start: one
// JSON line with the offset from the game's clock, the round trip, whether
// the stamps count as this machine's clock, and whether it is Xwayland.

#include <QGuiApplication>

#include <cstdio>

#include "timing/x11clock.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>();
    const luokapo::timing::X11Clock clock = luokapo::timing::readX11Clock(x11->connection());
    if (clock.offsetMs)
        std::printf("{\"offset\":%d,", *clock.offsetMs);
    else
        std::printf("{\"offset\":null,");
    std::printf("\"roundtrip\":%.3f,\"same\":%s,\"xwayland\":%s}\n", clock.roundTripMs, clock.sameClock() ? "true" : "false",
                clock.xwayland ? "true" : "false");
    return 0;
}
