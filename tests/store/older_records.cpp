// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// luokapo-older-records SOURCE TARGET VERSION: the games of the records file
// SOURCE written to TARGET as version VERSION (1 to 5) of the game kept them;
// 6, as the release of version 6 had taken a version 4 file on.

#include <cstdio>
#include <string>

#include "olderfile.h"

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: luokapo-older-records SOURCE TARGET VERSION\n");
        return 2;
    }
    return luokapo::store::writeAsVersion(argv[1], argv[2], std::stoi(argv[3])) ? 0 : 1;
}
