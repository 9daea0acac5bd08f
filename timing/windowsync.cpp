// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "windowsync.h"

#include <QGuiApplication>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace luokapo::timing {

void syncWithWindowSystem()
{
    if (qGuiApp && QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        // What Wayland is sent it acts on in order; there is no need to wait.
        auto* native = QGuiApplication::platformNativeInterface();
        if (auto* display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display")))
            wl_display_flush(display);
        return;
    }
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* c = x11->connection();
    // A round trip: the server answers only after every earlier request.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

} // namespace luokapo::timing
