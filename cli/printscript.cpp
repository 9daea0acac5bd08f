// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "printscript.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>
#include <vector>

#include "games/keptgame.h"
#include "replay/script.h"
#include "store/store.h"

namespace luokapo::cli {

// Tries two ways in turn: first a script that also plays the earlier games of the same program,
// then, if that cannot be had, a script of this game alone. Each refusal returns before anything
// of the script is printed by the code here.
int printScript(const std::string& path, long long line)
{
    store::Store store;
    games::ByNumber n = games::byNumber(store, path, line);
    if (!n.game) {
        std::fprintf(stderr, "%s\n", n.problem.c_str());
        return 1;
    }
    record::GameRecord game = std::move(n.game->record);
    const std::vector<record::GameRecord::FileId>& earlier = n.earlier;
    // Tested before any script is made: replaying by other rules would not give the game that was
    // played.
    if (!game::hasRules(game.rules)) {
        std::fprintf(stderr,
                     "luokapo: game %lld was played by version %d of the rules, which this version of the game does "
                     "not have; it cannot be replayed\n",
                     line, game.rules);
        return 1;
    }
    // The games its program played before it: played first, each from its
    // course as its turn comes, they leave the program as the game found it.
    std::vector<std::int64_t> before;
    // An owner pid of 0 identifies no program, so no earlier games can be matched, and the game
    // goes straight to the script of its own.
    if (game.id.ownerPid != 0) {
        for (const record::GameRecord::FileId& id : earlier)
            if (id.ownerPid == game.id.ownerPid && id.ownerStart == game.id.ownerStart)
                before.push_back(id.value);
        // Puts the earlier games in ascending order of id, the order in which they are handed over
        // to be played.
        std::sort(before.begin(), before.end());
        const replay::CourseOf courseOf = [&store](std::int64_t id) { return store.events(id); };
        if (replay::runScript(std::cout, game, before, courseOf)) {
            std::cout.flush();
            // The script has gone to the stream by now, so the stream's state after the flush
            // decides the exit status.
            return std::cout ? 0 : 1;
        }
    }
    std::optional<std::string> script = replay::driverScript(game);
    if (!script) {
        std::fprintf(stderr,
                     "luokapo: game %lld was recorded by an earlier version, which kept no events; it cannot be "
                     "replayed\n",
                     line);
        return 1;
    }
    if (!before.empty())
        script->insert(0, "# not exact: a game played before it in its program was kept without its course (or "
                          "by other rules), so it begins from a fresh program, with its score and lit cell made "
                          "up\n");
    std::fwrite(script->data(), 1, script->size(), stdout);
    std::fflush(stdout);
    return 0;
}

} // namespace luokapo::cli
