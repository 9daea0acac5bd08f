// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// A coverage-guided fuzz target (libFuzzer) over what a records file hands
// the game as bytes: a packed course and a hit list. Whatever the bytes, the
// decoders read only within them and give a course or none; a course they
// give plays through the rules with no fault, and packs to a value that
// decodes to the same course.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "record/courseplayer.h"
#include "record/packedcourse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace luokapo::record;
    if (const std::optional<std::vector<Event>> events = unpack(data, size)) {
        CoursePlayer player;
        for (const Event& e : *events)
            player.play(e);
        const std::optional<std::vector<Event>> again = unpack(pack(*events));
        if (!again || *again != *events)
            __builtin_trap(); // a course that does not pack back to itself
    }
    std::vector<std::optional<int>> times, cells;
    if (unpackHits(data, size, times, cells)) {
        std::vector<std::optional<int>> times2, cells2;
        const Bytes back = packHits(times, cells);
        if (!unpackHits(back.data(), back.size(), times2, cells2) || times2 != times || cells2 != cells)
            __builtin_trap(); // a hit list that does not pack back to itself
    }
    return 0;
}
