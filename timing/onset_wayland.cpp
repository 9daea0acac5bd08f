// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// Wayland: a presentation feedback asked for before the commit that carries
// the frame is answered with the time the compositor presented it, on the
// clock it announced; that time is put on the game's clock.

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <ctime>

#include "timing/onsetbackends.h"
#include "presentation-time-client-protocol.h"

namespace luokapo::timing {

namespace {

// Asks the compositor when a painted frame reached the screen and reports that moment on the
// game's clock. The watcher binds the presentation interface when the registry announces it, and
// learns there which clock the compositor stamps with. Each wait then creates one feedback record,
// which the compositor's answer, presented or discarded, turns into a report and frees. Until the
// interface is bound, or without a surface, a wait is reported at once as merely handed over.
// Records can outlive the watcher, so they reach it through a pointer that its destructor clears.
std::int64_t nanosOf(const timespec& t)
{
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// A time on `clock` put on the game's clock (CLOCK_MONOTONIC), bracketed:
// the other clock read before and after the game's, their midpoint taken.
Instant onGameClock(std::int64_t nanos, clockid_t clock)
{
    // The usual case: the stamp passes unchanged, free of the small error a conversion brings.
    if (clock == CLOCK_MONOTONIC)
        return Instant(std::chrono::nanoseconds(nanos));
    timespec before{}, game{}, after{};
    clock_gettime(clock, &before);
    clock_gettime(CLOCK_MONOTONIC, &game);
    clock_gettime(clock, &after);
    // With before = 1000, game = 5010 and after = 1020 the midpoint is 1010 and the offset 4000,
    // so a stamp of 900 becomes 4900. The midpoint is off by at most half the time between the
    // outer readings.
    const std::int64_t offset = nanosOf(game) - (nanosOf(before) + nanosOf(after)) / 2;
    return Instant(std::chrono::nanoseconds(nanos + offset));
}

class WaylandOnset final : public ScreenOnset {
public:
    WaylandOnset(QWidget* window, wl_display* display)
        : ScreenOnset(window)
    {
        // A registry of our own on the default queue: Qt dispatches it on
        // this thread, so the answers come here.
        registry_ = wl_display_get_registry(display);
        wl_registry_add_listener(registry_, &kRegistry, this);
        // Only sends the request, without waiting for the reply. The interface is bound later,
        // when Qt dispatches the registry's events.
        wl_display_flush(display);
    }

    ~WaylandOnset() override
    {
        // The records are not deleted here, because their proxies still carry them as listener
        // data and an answer may yet arrive. With no owner, that answer only frees its record.
        for (Feedback* f : pending_)
            f->owner = nullptr; // answered later, or never: dropped
        // Still null if the compositor never announced the interface.
        if (presentation_)
            wp_presentation_destroy(presentation_);
        wl_registry_destroy(registry_);
    }

private:
    // One awaited frame, allocated in await() and freed in finish().
    struct Feedback {
        WaylandOnset* owner;
        quint64 token;
        Instant paintedAt;
        struct wp_presentation_feedback* proxy;
    };

    void await(QRect, quint64 token) override
    {
        // Taken first, so that the lookups below do not delay the recorded paint time.
        const Instant now = std::chrono::steady_clock::now();
        auto* native = QGuiApplication::platformNativeInterface();
        QWindow* handle = window_->windowHandle();
        auto* surface = handle ? static_cast<wl_surface*>(native->nativeResourceForWindow("surface", handle)) : nullptr;
        if (!presentation_ || !surface) {
            // Reported from within await() itself, so the caller must be ready for an answer
            // before this call returns.
            reportHandedOver(token, now);
            return;
        }
        // Asked for before the frame is committed: it attaches to that
        // commit, the surface's next.
        auto* f = new Feedback{this, token, now, wp_presentation_feedback(presentation_, surface)};
        // Attached before control returns to the event loop, so the answer cannot be dispatched
        // without a listener.
        wp_presentation_feedback_add_listener(f->proxy, &kFeedback, f);
        pending_.push_back(f);
    }

    // Ends a record's life. The protocol sends either presented or discarded, once, so this runs
    // once per record.
    static void finish(Feedback* f)
    {
        wp_presentation_feedback_destroy(f->proxy);
        // Read again and not taken from the caller: if the report destroyed the watcher, its
        // destructor has cleared this pointer, as the record was still pending.
        if (f->owner)
            f->owner->pending_.removeOne(f);
        delete f;
    }

    static void presented(void* data, struct wp_presentation_feedback*, uint32_t secHi, uint32_t secLo,
                          uint32_t nsec, uint32_t refresh, uint32_t, uint32_t, uint32_t flags)
    {
        auto* f = static_cast<Feedback*>(data);
        if (WaylandOnset* o = f->owner) {
            // The seconds come in two 32-bit halves: high 1 and low 5 mean 4294967296 + 5. The
            // cast must precede the shift, as shifting a 32-bit value by 32 is undefined.
            const std::int64_t nanos = ((std::int64_t(secHi) << 32) | secLo) * 1'000'000'000 + nsec;
            const Instant at = onGameClock(nanos, o->clock_);
            qCDebug(lcTiming,
                    "wayland presented %u.%09u on clock %d, refresh %u ns, flags 0x%x: %lld ns on the game's clock, "
                    "painted at %lld ns",
                    secLo, nsec, int(o->clock_), refresh, flags, static_cast<long long>(at.time_since_epoch().count()),
                    static_cast<long long>(f->paintedAt.time_since_epoch().count()));
            o->report(f->token, at, Source::Presented);
        }
        finish(f);
    }

    static void discarded(void* data, struct wp_presentation_feedback*)
    {
        auto* f = static_cast<Feedback*>(data);
        if (WaylandOnset* o = f->owner) {
            qCDebug(lcTiming, "wayland frame discarded; painted at %lld ns",
                    static_cast<long long>(f->paintedAt.time_since_epoch().count()));
            // The frame was never shown, so the best time left is that of its painting, marked
            // with the weaker source.
            o->report(f->token, f->paintedAt, Source::Delivered);
        }
        finish(f);
    }

    // Needed although empty: libwayland aborts when an event meets a null listener entry.
    static void syncOutput(void*, struct wp_presentation_feedback*, wl_output*) {}

    static void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
    {
        auto* o = static_cast<WaylandOnset*>(data);
        // Called once per announced interface; only the first presentation interface is bound, so
        // a second cannot replace and leak it.
        if (qstrcmp(interface, wp_presentation_interface.name) == 0 && !o->presentation_) {
            o->presentation_ =
                static_cast<struct wp_presentation*>(wl_registry_bind(registry, name, &wp_presentation_interface, 1));
            // Added right after binding, so the clock announcement that follows is not missed.
            wp_presentation_add_listener(o->presentation_, &kPresentation, o);
        }
    }

    static void globalRemove(void*, wl_registry*, uint32_t) {}

    static void clockId(void* data, struct wp_presentation*, uint32_t clock)
    {
        static_cast<WaylandOnset*>(data)->clock_ = static_cast<clockid_t>(clock);
    }

    static constexpr wl_registry_listener kRegistry{global, globalRemove};
    static constexpr wp_presentation_listener kPresentation{clockId};
    // Entries must stand in the protocol's event order. The tables are static because libwayland
    // keeps the pointer, not a copy.
    static constexpr wp_presentation_feedback_listener kFeedback{syncOutput, presented, discarded};

    wl_registry* registry_ = nullptr;
    struct wp_presentation* presentation_ = nullptr;
    // Assumed until the compositor names its clock.
    clockid_t clock_ = CLOCK_MONOTONIC;
    QList<Feedback*> pending_;
};

} // namespace

std::unique_ptr<ScreenOnset> watchWayland(QWidget* window)
{
    auto* native = QGuiApplication::platformNativeInterface();
    auto* display = native ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display")) : nullptr;
    // No Wayland display from Qt's platform plugin means this way of watching is not available,
    // which null tells the caller.
    if (!display)
        return nullptr;
    return std::make_unique<WaylandOnset>(window, display);
}

} // namespace luokapo::timing
