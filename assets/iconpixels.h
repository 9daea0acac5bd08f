// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The window icon at each of its sizes as premultiplied ARGB pixels (row by
// row, 0xAARRGGBB), made from its PNGs when the game is built: the windows
// take their icon as they are made, before the title window maps, and these
// go to the window system as they are, with no decoding.
#pragma once

#include <cstddef>
#include <cstdint>

namespace luokapo::assets {

struct IconPixels {
    int size; // width and height
    const std::uint32_t* argb;
};

extern const IconPixels kIconPixels[]; // smallest first
extern const std::size_t kIconPixelCount;

} // namespace luokapo::assets
