// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// For the fault tests: opens the records file at PATH as the game does,
// tries to write one game, and prints what the records window would say.

#include <cstdio>

#include "recordsview/problemwords.h"
#include "store/store.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PATH\n", argv[0]);
        return 2;
    }
    luokapo::store::Store store;
    std::string diagnostics;
    store.open(argv[1], &diagnostics);
    // What the player is told before any game is played.
    const auto why = [](const luokapo::store::StoreStatus& s) {
        return s.problem ? luokapo::recordsview::chinese(*s.problem) : std::string();
    };
    std::printf("opened state=%d games=%zu why=%s\n", static_cast<int>(store.status().state), store.games().size(),
                why(store.status()).c_str());
    std::printf("stderr=%s\n", diagnostics.c_str());
    luokapo::record::GameRecord game;
    game.end = luokapo::record::End::Exit;
    const bool saved = store.save(1, game);
    const auto& s = store.status();
    std::printf("state=%d saved=%d why=%s\n", static_cast<int>(s.state), saved ? 1 : 0, why(s).c_str());
    return 0;
}
