// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The player's side of a reaction, measured from outside the game on the X
// server: watches the game window's nine cells for a ball's pixels, and
// presses the mouse button on it a while after they arrive. Prints, for
// each of N balls, the milliseconds between the pixels reaching the window
// and the press.
//   luokapo-reaction-probe N DELAY_MS

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Where cell i's face is on the screen: the game window's client area opens
// at (266, 114); cells sit at 24 + 80 per column and row, in a 2-pixel border.
int faceX(int i) { return 266 + 24 + 80 * (i % 3) + 2; }
int faceY(int i) { return 114 + 24 + 80 * (i / 3) + 2; }

// The cell whose sample pixel shows the ball's highlight, or -1.
int litBall(xcb_connection_t* c, xcb_window_t root)
{
    xcb_get_image_cookie_t asks[9];
    for (int i = 0; i < 9; ++i) // all nine asked at once: one round trip
        asks[i] = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<int16_t>(faceX(i) + 29),
                                static_cast<int16_t>(faceY(i) + 24), 1, 1, ~0u);
    int found = -1;
    for (int i = 0; i < 9; ++i) {
        xcb_get_image_reply_t* r = xcb_get_image_reply(c, asks[i], nullptr);
        if (!r)
            continue;
        const uint8_t* p = xcb_get_image_data(r); // B, G, R, x
        if (p[0] > 240 && p[1] > 200 && p[2] > 200)
            found = i;
        std::free(r);
    }
    return found;
}

void button(xcb_connection_t* c, xcb_window_t root, uint8_t type, int x, int y)
{
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, static_cast<int16_t>(x),
                        static_cast<int16_t>(y), 0);
    xcb_test_fake_input(c, type, 1, XCB_CURRENT_TIME, root, 0, 0, 0);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const int balls = std::atoi(argv[1]);
    const auto delay = std::chrono::milliseconds(std::atoi(argv[2]));
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto deadline = Clock::now() + std::chrono::seconds(30);

    for (int n = 0; n < balls; ++n) {
        // No ball first (the starting checkerboard, or the last one struck),
        // then the moment one arrives.
        while (litBall(c, root) >= 0)
            if (Clock::now() > deadline)
                return 1;
        int cell = -1;
        Clock::time_point seen;
        while (cell < 0) {
            cell = litBall(c, root);
            seen = Clock::now();
            if (Clock::now() > deadline)
                return 1;
        }
        std::this_thread::sleep_until(seen + delay);
        const int x = faceX(cell) + 35, y = faceY(cell) + 35;
        button(c, root, XCB_BUTTON_PRESS, x, y);
        xcb_flush(c);
        const auto pressed = Clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        button(c, root, XCB_BUTTON_RELEASE, x, y);
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // processed
        const std::chrono::duration<double, std::milli> reaction = pressed - seen;
        std::printf("%.2f\n", reaction.count());
        std::fflush(stdout);
    }
    xcb_disconnect(c);
    return 0;
}
