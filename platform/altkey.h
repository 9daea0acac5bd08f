// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// Alt, pressed and released alone, takes a window's menu bar, also under a
// screen reader. Qt's bridge to the accessibility bus holds each key press
// and release back until the screen reader has seen it, then sends a copy
// again; the menu bar, which watches the original press and release as well,
// would see Alt twice and put the bar back as the copies come: the keyboard
// never reached 成绩记录. The copies of a lone Alt are dropped, so that the
// bar sees it once.
#pragma once

namespace luokapo::platform {

// Once, before any window shows.
void seeAltOnce();

} // namespace luokapo::platform
