// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The window systems' own ways of telling when a frame came on the screen;
// each returns none when its window system cannot tell.
#pragma once

#include <memory>

#include "timing/screenonset.h"

namespace luokapo::timing {

std::unique_ptr<ScreenOnset> watchX11(QWidget* window);
std::unique_ptr<ScreenOnset> watchWayland(QWidget* window);

} // namespace luokapo::timing
