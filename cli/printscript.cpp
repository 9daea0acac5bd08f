// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "printscript.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <vector>

#include "replay/script.h"
#include "store/store.h"

namespace luokapo::replay {

int printScript(const std::string& path, long long line)
{
    std::error_code ec;
    records::Store store;
    const bool there = !path.empty() && std::filesystem::exists(path, ec);
    if (there) {
        store.openToRead(path);
        if (store.status().problem) {
            std::fprintf(stderr, "luokapo: cannot read the records file %s\n", path.c_str());
            return 1;
        }
    }
    // The games are read a row at a time, however long the history, up to
    // game `line`; of those before it, only which program played them is
    // kept.
    std::optional<records::GameRecord> found;
    std::vector<records::GameRecord::FileId> earlier;
    if (there)
        store.eachGame([&](records::GameRecord& g) {
            if (static_cast<long long>(earlier.size()) + 1 == line) {
                found = std::move(g);
                return false;
            }
            earlier.push_back(g.id);
            return true;
        });
    if (!found) {
        std::fprintf(stderr, "luokapo: there is no game %lld in the records (%zu recorded)\n", line, earlier.size());
        return 1;
    }
    records::GameRecord game = std::move(*found);
    if (auto events = store.events(game.id.value, nullptr, &game.rules))
        game.events = std::move(*events);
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
    if (game.id.ownerPid != 0) {
        for (const records::GameRecord::FileId& id : earlier)
            if (id.ownerPid == game.id.ownerPid && id.ownerStart == game.id.ownerStart)
                before.push_back(id.value);
        std::sort(before.begin(), before.end());
        const CourseOf courseOf = [&store](std::int64_t id) { return store.events(id); };
        if (runScript(std::cout, game, before, courseOf)) {
            std::cout.flush();
            return std::cout ? 0 : 1;
        }
    }
    std::optional<std::string> script = driverScript(game);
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

} // namespace luokapo::replay
