// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "windowsystem.h"

#include <QByteArray>
#include <QtGlobal>

namespace luokapo::platform {

std::string whyNoDisplay(bool platformGiven)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platformGiven || (!platform.isEmpty() && !platform.startsWith("xcb")))
        return {}; // Qt is told where to go: it reports for itself
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && platform.isEmpty()))
        return {};
    return "no display to open the game window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

} // namespace luokapo::platform
