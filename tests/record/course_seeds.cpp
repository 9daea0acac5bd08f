// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// course_seeds FOLDER: the fuzz target's first inputs, the courses and hit
// lists of whole games the rules play as a player might, one file each.

#include <cstdio>
#include <fstream>
#include <string>

#include "record/packedcourse.h"
#include "tools/madeup/madeup.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: course_seeds FOLDER\n");
        return 2;
    }
    using namespace luokapo::record;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        const GameRecord g = luokapo::madeup::madeUpGame(seed, seed % 5 ? 0 : 300);
        const Bytes course = pack(g.events);
        const Bytes hits = packHits(g.hits, g.cells);
        for (const auto& [name, bytes] : {std::pair{"course-", &course}, std::pair{"hits-", &hits}}) {
            std::ofstream out(std::string(argv[1]) + "/" + name + std::to_string(seed), std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
            if (!out)
                return 1;
        }
    }
    return 0;
}
