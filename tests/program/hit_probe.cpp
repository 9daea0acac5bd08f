// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The player's side of a reaction, measured from outside the game on the X
// server, by the server's own clock. The probe watches every drawing into
// the game window (DAMAGE, raw rectangles), reads the drawn cell's pixels,
// and presses on each ball that arrives. The ball's onset is the time the
// server stamped on the game's own notification of the drawing that began
// the ball (seen through RECORD: the server stamps each client's
// notification of one drawing as it sends it, so on a busy server the
// probe's own may differ by milliseconds); the press is stamped by the
// server itself (the raw button event it reports to any client that asks,
// XInput 2). For each ball pressed it prints one line:
//   ball CELL ONSET PRESS RELEASE PAINTED     (server milliseconds)
// PAINTED is the first drawing over the cell after the release (0: none in
// half a second).
//
//   luokapo-hit-probe WINDOW play DELAY_MS HOLD_MS [N]   every ball (or N)
//                                                        until none comes
//                                                        for 7 s (15 s for
//                                                        the first)
//   luokapo-hit-probe WINDOW stop PID    the next ball: the game is stopped
//                                        (SIGSTOP), the ball pressed and
//                                        released, and the game continued
//                                        (SIGCONT) only once 2.5 s, past any
//                                        tick's due time, have gone by
//   luokapo-hit-probe WINDOW late PID    the next ball: the game is stopped,
//                                        2.5 s go by, then the press and the
//                                        release, then the game continues
//   luokapo-hit-probe - compositor       owns _NET_WM_CM_S0, as a compositing
//                                        manager does, until it is killed

#include <xcb/damage.h>
#include <xcb/record.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>
#include <xcb/xtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

xcb_connection_t* c;
xcb_window_t game, root, own;
std::uint8_t damageNotify;
std::uint8_t xinput; // the XInput extension's major opcode

// Cell i's face within the game window: the client area, below the menu
// bar, opens at (266, 114) on the screen; cells sit at 24 + 80 per column
// and row, in a 2-pixel border. At (29, 24) of a face the ball shows its
// highlight.
int clientX, clientY;
int faceX(int i) { return clientX + 24 + 80 * (i % 3) + 2; }
int faceY(int i) { return clientY + 24 + 80 * (i / 3) + 2; }
constexpr int kFace = 71;

bool overFace(int i, const xcb_rectangle_t& r)
{
    const int x = faceX(i), y = faceY(i);
    return r.x < x + kFace && x < r.x + r.width && r.y < y + kFace && y < r.y + r.height;
}

// The game's own notifications of drawings into its window, as the server
// sent them, with the server's stamps.
struct Drawing {
    xcb_rectangle_t area;
    std::uint32_t at;
};
std::mutex drawingsLock;
std::vector<Drawing> gameDrawings;

void recordGame(xcb_record_context_t context)
{
    xcb_connection_t* rc = xcb_connect(nullptr, nullptr);
    const auto cookie = xcb_record_enable_context(rc, context);
    while (auto* r = xcb_record_enable_context_reply(rc, cookie, nullptr)) {
        if (r->category == 0) { // from the server to the game
            const std::uint8_t* data = xcb_record_enable_context_data(r);
            const int length = xcb_record_enable_context_data_length(r);
            for (int at = 0; at + 32 <= length; at += 32) {
                const auto* d = reinterpret_cast<const xcb_damage_notify_event_t*>(data + at);
                if ((d->response_type & 0x7f) == damageNotify) {
                    std::lock_guard lock(drawingsLock);
                    gameDrawings.push_back({d->area, d->timestamp});
                }
            }
        }
        std::free(r);
    }
}

// The game's stamp on the drawing of `area` the probe saw at `seen`: the
// same rectangle, the nearest in time (drawings of one rectangle come a
// frame apart at the least).
std::uint32_t gameStamp(const xcb_rectangle_t& area, std::uint32_t seen)
{
    const auto deadline = Clock::now() + 2s;
    do {
        {
            std::lock_guard lock(drawingsLock);
            std::optional<std::uint32_t> best;
            for (const Drawing& d : gameDrawings) {
                if (d.area.x != area.x || d.area.y != area.y || d.area.width != area.width || d.area.height != area.height)
                    continue;
                const auto off = [seen](std::uint32_t t) { return std::abs(static_cast<std::int32_t>(t - seen)); };
                if (!best || off(d.at) < off(*best))
                    best = d.at;
            }
            if (best && std::abs(static_cast<std::int32_t>(*best - seen)) < 30)
                return *best;
        }
        std::this_thread::sleep_for(1ms);
    } while (Clock::now() < deadline);
    std::fprintf(stderr, "the game was not told of a drawing the probe saw\n");
    std::exit(1);
}

bool showsBall(int i)
{
    auto* r = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, game, faceX(i) + 29, faceY(i) + 24, 1, 1, ~0u), nullptr);
    if (!r)
        return false;
    const std::uint8_t* p = xcb_get_image_data(r); // B, G, R, x
    const bool ball = p[0] > 240 && p[1] > 200 && p[2] > 200;
    std::free(r);
    return ball;
}

// Waits for the next drawing that puts a ball where none was; its cell and
// the server's time of that drawing. None when no ball comes in `patience`.
struct Ball {
    int cell = -1;
    std::uint32_t onset = 0;
};
bool was[9];
std::optional<Drawing> begun[9]; // the first drawing over a face not yet sampled

std::deque<xcb_generic_event_t*> held; // seen while waiting for a press's time

Ball nextBall(std::chrono::milliseconds patience)
{
    const auto deadline = Clock::now() + patience;
    while (Clock::now() < deadline) {
        xcb_generic_event_t* e = nullptr;
        if (!held.empty()) {
            e = held.front();
            held.pop_front();
        } else {
            e = xcb_poll_for_event(c);
        }
        if (!e) {
            if (xcb_connection_has_error(c))
                return {};
            std::this_thread::sleep_for(200us);
            continue;
        }
        if ((e->response_type & 0x7f) == damageNotify) {
            const auto* d = reinterpret_cast<xcb_damage_notify_event_t*>(e);
            const int left = d->area.x, top = d->area.y, right = left + d->area.width, bottom = top + d->area.height;
            for (int i = 0; i < 9; ++i) {
                const int x = faceX(i), y = faceY(i);
                if (!overFace(i, d->area))
                    continue; // the face, inside the cell's border
                // A frame may reach a face in strips: the ball's drawing
                // began with the first of them, as the game counts it.
                if (!begun[i])
                    begun[i] = Drawing{d->area, d->timestamp};
                const int sx = x + 29, sy = y + 24; // the sampled pixel
                if (!(left <= sx && sx < right && top <= sy && sy < bottom))
                    continue;
                const bool ball = showsBall(i);
                const bool arrived = ball && !was[i];
                // Strips of one frame follow each other closely; an older
                // drawing over the cell's edge belongs to another frame.
                const Drawing first = d->timestamp - begun[i]->at < 20 ? *begun[i] : Drawing{d->area, d->timestamp};
                was[i] = ball;
                begun[i].reset();
                if (arrived) {
                    std::free(e);
                    return {i, gameStamp(first.area, first.at)};
                }
            }
        }
        std::free(e);
    }
    return {};
}

// A press (or release) on cell i; the server's time of it.
std::uint32_t button(int i, std::uint8_t type)
{
    auto* t = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, game, root, faceX(i) + 35, faceY(i) + 35), nullptr);
    if (!t)
        std::exit(1);
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, t->dst_x, t->dst_y, 0);
    std::free(t);
    xcb_test_fake_input(c, type, 1, XCB_CURRENT_TIME, root, 0, 0, 0);
    xcb_flush(c);
    // The server reports the button as raw input, with its own time of it.
    const std::uint16_t raw = type == XCB_BUTTON_PRESS ? XCB_INPUT_RAW_BUTTON_PRESS : XCB_INPUT_RAW_BUTTON_RELEASE;
    for (;;) {
        xcb_generic_event_t* e = xcb_wait_for_event(c);
        if (!e)
            std::exit(1);
        const auto* g = reinterpret_cast<xcb_ge_generic_event_t*>(e);
        if ((e->response_type & 0x7f) == XCB_GE_GENERIC && g->extension == xinput && g->event_type == raw) {
            const std::uint32_t at = reinterpret_cast<xcb_input_raw_button_press_event_t*>(e)->time;
            std::free(e);
            return at;
        }
        held.push_back(e); // a drawing meanwhile: looked at by nextBall
    }
}

// The server's time of the first drawing over cell i from now on (the face
// a strike puts there), or 0 when none comes within 500 ms. Every event
// seen meanwhile is kept for nextBall.
std::uint32_t nextDrawingOver(int i)
{
    const auto deadline = Clock::now() + 500ms;
    std::size_t seen = held.size();
    while (Clock::now() < deadline) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c))
            held.push_back(e);
        for (; seen < held.size(); ++seen) {
            if ((held[seen]->response_type & 0x7f) != damageNotify)
                continue;
            const auto* d = reinterpret_cast<xcb_damage_notify_event_t*>(held[seen]);
            if (overFace(i, d->area))
                return d->timestamp;
        }
        std::this_thread::sleep_for(200us);
    }
    return 0;
}

void report(const Ball& b, std::uint32_t press, std::uint32_t release)
{
    std::printf("ball %d %u %u %u %u\n", b.cell, b.onset, press, release, nextDrawingOver(b.cell));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const std::string mode = argv[2];
    c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    root = screen->root;
    own = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, own, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    if (mode == "compositor") {
        const char name[] = "_NET_WM_CM_S0";
        auto* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
        if (!atom)
            return 1;
        xcb_set_selection_owner(c, own, atom->atom, XCB_CURRENT_TIME);
        std::free(atom);
        xcb_flush(c);
        std::printf("owned\n");
        std::fflush(stdout);
        for (;;)
            pause();
    }
    game = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    auto* at = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, game, root, 0, 0), nullptr);
    if (!at)
        return 1;
    clientX = 266 - at->dst_x;
    clientY = 114 - at->dst_y;
    std::free(at);
    const auto* ext = xcb_get_extension_data(c, &xcb_damage_id);
    if (!ext || !ext->present)
        return 1;
    damageNotify = static_cast<std::uint8_t>(ext->first_event + XCB_DAMAGE_NOTIFY);
    const auto* xi = xcb_get_extension_data(c, &xcb_input_id);
    if (!xi || !xi->present)
        return 1;
    xinput = xi->major_opcode;
    std::free(xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), nullptr));
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } buttons{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
              XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE};
    xcb_input_xi_select_events(c, root, 1, &buttons.head);
    std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    xcb_damage_create(c, xcb_generate_id(c), game, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    // What the server tells the game of the drawings: the client that owns
    // the game window.
    std::free(xcb_record_query_version_reply(c, xcb_record_query_version(c, 1, 13), nullptr));
    const xcb_record_context_t context = xcb_generate_id(c);
    xcb_record_range_t range{};
    range.delivered_events = {damageNotify, damageNotify};
    const xcb_record_client_spec_t gameClient = game;
    if (auto* e = xcb_request_check(c, xcb_record_create_context_checked(c, context, 0, 1, 1, &gameClient, &range))) {
        std::free(e);
        return 1;
    }
    std::thread(recordGame, context).detach();
    for (int i = 0; i < 9; ++i)
        was[i] = showsBall(i);

    if (mode == "play" && (argc == 5 || argc == 6)) {
        const auto delay = std::chrono::milliseconds(std::atoi(argv[3]));
        const auto hold = std::chrono::milliseconds(std::atoi(argv[4]));
        int n = argc == 6 ? std::atoi(argv[5]) : -1;
        for (bool first = true; n != 0; --n, first = false) {
            // The first ball may come after a few rings at two seconds each.
            const Ball b = nextBall(first ? 15s : 7s);
            if (b.cell < 0)
                return n > 0 || first ? 1 : 0; // fewer balls than asked for, or none at all
            const auto seen = Clock::now();
            std::this_thread::sleep_until(seen + delay);
            const std::uint32_t press = button(b.cell, XCB_BUTTON_PRESS);
            std::this_thread::sleep_for(hold);
            report(b, press, button(b.cell, XCB_BUTTON_RELEASE));
        }
        return 0;
    }
    if ((mode == "stop" || mode == "late") && argc == 4) {
        const pid_t pid = static_cast<pid_t>(std::atoi(argv[3]));
        const Ball b = nextBall(15s);
        if (b.cell < 0)
            return 1;
        kill(pid, SIGSTOP);
        if (mode == "late")
            std::this_thread::sleep_for(2500ms);
        const std::uint32_t press = button(b.cell, XCB_BUTTON_PRESS);
        const std::uint32_t release = button(b.cell, XCB_BUTTON_RELEASE);
        if (mode == "stop")
            std::this_thread::sleep_for(2500ms);
        kill(pid, SIGCONT);
        report(b, press, release);
        return 0;
    }
    return 2;
}
