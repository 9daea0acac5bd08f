// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "printscript.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "records/store.h"
#include "replay/script.h"

namespace luokapo::replay {

int printScript(const std::string& path, long long line)
{
    std::error_code ec;
    std::vector<records::GameRecord> games;
    records::Store store;
    if (!path.empty() && std::filesystem::exists(path, ec)) {
        store.openToRead(path);
        if (store.status().problem) {
            std::fprintf(stderr, "luokapo: cannot read the records file %s\n", path.c_str());
            return 1;
        }
        games = store.games();
    }
    if (line < 1 || static_cast<std::size_t>(line) > games.size()) {
        std::fprintf(stderr, "luokapo: there is no game %lld in the records (%zu recorded)\n", line, games.size());
        return 1;
    }
    records::GameRecord game = games[static_cast<std::size_t>(line - 1)];
    if (auto events = store.events(game.id.value, nullptr, &game.rules))
        game.events = std::move(*events);
    if (!game::hasRules(game.rules)) {
        std::fprintf(stderr,
                     "luokapo: game %lld was played by version %d of the rules, which this version of the game does "
                     "not have; it cannot be replayed\n",
                     line, game.rules);
        return 1;
    }
    // The games its program played before it, each with its course: played
    // first, they leave the program as the game found it.
    std::vector<records::GameRecord> run;
    bool whole = game.id.ownerPid != 0;
    for (std::size_t i = 0; whole && i + 1 < static_cast<std::size_t>(line); ++i) {
        records::GameRecord& g = games[i];
        if (g.id.ownerPid != game.id.ownerPid || g.id.ownerStart != game.id.ownerStart)
            continue;
        if (auto events = store.events(g.id.value); events && !events->empty())
            g.events = std::move(*events);
        else
            whole = false;
        run.push_back(std::move(g));
    }
    std::sort(run.begin(), run.end(), [](const auto& a, const auto& b) { return a.id.value < b.id.value; });
    run.push_back(game);
    std::optional<std::string> script = whole ? runScript(run) : std::nullopt;
    if (!script && !game.events.empty()) {
        script = driverScript(game);
        if (script && run.size() > 1)
            script->insert(0, "# not exact: a game played before it in its program was kept without its course (or "
                              "by other rules), so it begins from a fresh program, with its score and lit cell made "
                              "up\n");
    }
    if (!script) {
        std::fprintf(stderr,
                     "luokapo: game %lld was recorded by an earlier version, which kept no events; it cannot be "
                     "replayed\n",
                     line);
        return 1;
    }
    std::fwrite(script->data(), 1, script->size(), stdout);
    std::fflush(stdout);
    return 0;
}

} // namespace luokapo::replay
