// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "windowsystem.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QScreen>
#include <QWidget>
#include <QtGlobal>

#include <cmath>
#include <cstdio>

namespace luokapo::platform {

// Turns the environment, a window's screen and the application's version into short texts, each
// empty when there is nothing to tell. The three functions share no state and read their source
// afresh at every call.
std::string whyNoDisplay(bool platformGiven)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platformGiven || (!platform.isEmpty() && !platform.startsWith("xcb")))
        return {}; // Qt is told where to go: it reports for itself
    // Wayland counts only while no platform is named: under QT_QPA_PLATFORM=xcb a set
    // WAYLAND_DISPLAY alone still ends in the message below.
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && platform.isEmpty()))
        return {};
    return "no display to open the game window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

std::string displayOf(const QWidget* window)
{
    const QScreen* screen = window ? window->screen() : nullptr;
    if (!screen)
        return {};
    // QScreen gives its size in device-independent pixels: 1280x720 at a ratio of 1.5 becomes
    // 1920x1080.
    const QSize pixels = screen->size() * screen->devicePixelRatio();
    const double hz = screen->refreshRate();
    if (pixels.isEmpty() || !std::isfinite(hz) || hz <= 0)
        return {};
    char words[64];
    std::snprintf(words, sizeof words, "%dx%d@%.3f", pixels.width(), pixels.height(), hz);
    return words;
}

std::string programName()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? std::string() : ("luokapo " + version.toStdString()).substr(0, 64);
}

} // namespace luokapo::platform
