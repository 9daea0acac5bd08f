// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "printscript.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <vector>

#include "records/store.h"
#include "replay/script.h"

namespace luokapo::replay {

// Writes to standard output a script that plays recorded game `line`, counted from 1, over again.
// It finds the game, loads its course, gathers the earlier games of the same program run and lets
// runScript write them all in order. If that cannot be done, driverScript makes a script from this
// game alone, with a note when earlier games were left out. Returns 0 once written, or 1, with a
// message on stderr when the game cannot be found or replayed.
int printScript(const std::string& path, long long line)
{
    std::error_code ec;
    records::Store store;
    // With `ec` a failed lookup counts as no file instead of throwing. A missing file is not
    // reported here: it ends in the message below with 0 recorded.
    const bool opened = !path.empty() && std::filesystem::exists(path, ec);
    if (opened) {
        store.openToRead(path);
        if (store.status().problem) {
            std::fprintf(stderr, "luokapo: cannot read the records file %s\n", path.c_str());
            return 1;
        }
    }
    // The games are read a row at a time, however long the history: game
    // `line` first, then the games its program played before it.
    std::optional<records::GameRecord> found;
    long long counted = 0;
    if (opened)
        store.eachGame([&](records::GameRecord& g) {
            if (++counted != line)
                return true;
            found = std::move(g);
            return false;
        });
    if (line < 1 || !found) {
        std::fprintf(stderr, "luokapo: there is no game %lld in the records (%lld recorded)\n", line, counted);
        return 1;
    }
    records::GameRecord game = std::move(*found);
    // The call is handed game.rules to write to, so the hasRules check has to come after it.
    if (auto events = store.events(game.id.value, nullptr, &game.rules))
        game.events = std::move(*events);
    if (!game::hasRules(game.rules)) {
        std::fprintf(stderr,
                     "luokapo: game %lld was played by version %d of the rules, which this version of the game does "
                     "not have; it cannot be replayed\n",
                     line, game.rules);
        return 1;
    }
    // The games its program played before it, their figures only: played
    // first, each from its course as its turn comes, they leave the program
    // as the game found it.
    std::vector<records::GameRecord> run;
    if (game.id.ownerPid != 0) {
        long long at = 0;
        store.eachGame([&](records::GameRecord& g) {
            if (++at >= line)
                return false;
            // Both are compared because a system reuses process ids; the start tells two programs
            // with the same id apart.
            if (g.id.ownerPid == game.id.ownerPid && g.id.ownerStart == game.id.ownerStart)
                run.push_back(std::move(g));
            return true;
        });
        std::sort(run.begin(), run.end(), [](const auto& a, const auto& b) { return a.id.value < b.id.value; });
    }
    // Noted before the game itself joins `run`, which is never empty afterwards.
    const bool alone = run.empty();
    run.push_back(game);
    const CourseOf courseOf = [&store, &game](const records::GameRecord& g) -> std::optional<std::vector<records::Event>> {
        if (g.id.value == game.id.value)
            return game.events;
        return store.events(g.id.value);
    };
    if (game.id.ownerPid != 0 && runScript(std::cout, run, courseOf)) {
        std::cout.flush();
        // A write that failed, on a full disk for instance, shows in the stream's state and
        // becomes exit code 1.
        return std::cout ? 0 : 1;
    }
    std::optional<std::string> script = driverScript(game);
    if (!script) {
        std::fprintf(stderr,
                     "luokapo: game %lld was recorded by an earlier version, which kept no events; it cannot be "
                     "replayed\n",
                     line);
        return 1;
    }
    if (!alone)
        script->insert(0, "# not exact: a game played before it in its program was kept without its course (or "
                          "by other rules), so it begins from a fresh program, with its score and lit cell made "
                          "up\n");
    std::fwrite(script->data(), 1, script->size(), stdout);
    std::fflush(stdout);
    return 0;
}

} // namespace luokapo::replay
