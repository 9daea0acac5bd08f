// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
#pragma once

namespace luokapo::timing {

// Sends the window system everything the program has queued for it and, on
// X11, waits until the server has taken it in: painted pixels are then on
// the screen. On Wayland it only sends.
void syncWithWindowSystem();

} // namespace luokapo::timing
