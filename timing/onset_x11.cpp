// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// X11: the X server reports every drawing into the game's window with its
// own time of it (DAMAGE, raw rectangles). The awaited frame is the first
// drawing over the awaited area made by a request sent after the wait began.

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

#include "timing/onsetbackends.h"
#include "timing/x11clock.h"

namespace luokapo::timing {

namespace {

// The number of the screen whose root `window` lies under.
int screenOf(xcb_connection_t* c, xcb_window_t window)
{
    auto* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    if (!geometry)
        return 0;
    const xcb_window_t root = geometry->root;
    std::free(geometry);
    int n = 0;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it), ++n)
        if (it.data->root == root)
            return n;
    return 0;
}

class X11Onset final : public ScreenOnset, public QAbstractNativeEventFilter {
public:
    X11Onset(QWidget* window, xcb_connection_t* c, std::uint8_t firstEvent)
        : ScreenOnset(window)
        , c_(c)
        , notify_(static_cast<std::uint8_t>(firstEvent + XCB_DAMAGE_NOTIFY))
    {
        damage_ = xcb_generate_id(c_);
        xcb_damage_create(c_, damage_, static_cast<xcb_drawable_t>(window->winId()),
                          XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        // A compositing manager owns this selection of the screen the window
        // is on.
        const std::string name = "_NET_WM_CM_S" + std::to_string(screenOf(c_, static_cast<xcb_window_t>(window->winId())));
        if (auto* r = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, name.size(), name.c_str()), nullptr)) {
            cmSelection_ = r->atom;
            std::free(r);
        }
        xcb_flush(c_);
        qApp->installNativeEventFilter(this);
    }

    ~X11Onset() override
    {
        qApp->removeNativeEventFilter(this);
        dropCmQuery();
        xcb_damage_destroy(c_, damage_);
        xcb_flush(c_);
    }

private:
    void await(QRect nativeArea, quint64 token) override
    {
        area_ = nativeArea;
        token_ = token;
        // Drawings made by requests up to here are older than the frame.
        marker_ = xcb_no_operation(c_).sequence;
        dropCmQuery();
        cmQuery_ = xcb_get_selection_owner(c_, cmSelection_).sequence;
        waiting_ = true;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (!waiting_ || type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) != notify_)
            return false;
        const auto* d = reinterpret_cast<const xcb_damage_notify_event_t*>(e);
        const QRect drawn(d->area.x, d->area.y, d->area.width, d->area.height);
        // Sequence numbers are 16 bits here: compare them modulo the wrap.
        if (d->damage != damage_ || static_cast<std::int16_t>(d->sequence - marker_) < 0 || !drawn.intersects(area_))
            return false;
        waiting_ = false;
        const Instant delivered = std::chrono::steady_clock::now();
        // The server's time is the game's clock only where the check at
        // start found it so; under Xwayland a compositor shows the drawing
        // later.
        const auto at = windowSystemStampsTrusted() ? fromWindowSystemMs(d->timestamp, delivered) : std::nullopt;
        const bool composited = cmOwned() || drawsOnXwayland();
        qCDebug(lcTiming, "x11 drawing at server time %u, sequence %u, delivered %lld ns, composited %d",
                d->timestamp, d->sequence, static_cast<long long>(delivered.time_since_epoch().count()), composited);
        if (at)
            report(token_, *at, composited ? Source::Composited : Source::Server);
        else
            report(token_, delivered, Source::Delivered);
        return false;
    }

    bool cmOwned()
    {
        if (!cmQuery_)
            return false;
        xcb_get_selection_owner_cookie_t cookie{*cmQuery_};
        cmQuery_.reset();
        auto* r = xcb_get_selection_owner_reply(c_, cookie, nullptr);
        const bool owned = r && r->owner != XCB_NONE;
        std::free(r);
        return owned;
    }

    void dropCmQuery()
    {
        if (cmQuery_)
            xcb_discard_reply(c_, *cmQuery_);
        cmQuery_.reset();
    }

    xcb_connection_t* const c_;
    const std::uint8_t notify_;
    xcb_damage_damage_t damage_ = 0;
    xcb_atom_t cmSelection_ = XCB_NONE;
    std::optional<unsigned> cmQuery_;
    QRect area_;
    quint64 token_ = 0;
    std::uint16_t marker_ = 0;
    bool waiting_ = false;
};

} // namespace

std::unique_ptr<ScreenOnset> watchX11(QWidget* window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return nullptr;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_damage_id);
    if (!ext || !ext->present)
        return nullptr;
    auto* version = xcb_damage_query_version_reply(
        c, xcb_damage_query_version(c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr);
    if (!version)
        return nullptr;
    std::free(version);
    return std::make_unique<X11Onset>(window, c, ext->first_event);
}

} // namespace luokapo::timing
