// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "printscript.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "records/store.h"
#include "replay/script.h"

namespace luokapo::replay {

// Finds one game in the store, joins its separately stored events to it and writes the script made
// from them to standard output. Messages go to standard error, so a redirected script stays free
// of them.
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
    // A missing file or an empty path leaves the list empty, so it ends here with 0 recorded.
    // Testing for less than 1 first keeps a negative number from turning into a huge index.
    if (line < 1 || static_cast<std::size_t>(line) > games.size()) {
        std::fprintf(stderr, "luokapo: there is no game %lld in the records (%zu recorded)\n", line, games.size());
        return 1;
    }
    records::GameRecord game = games[static_cast<std::size_t>(line - 1)];
    // Without events the game goes on as it is, and an empty course yields no script below.
    if (auto events = store.events(game.id.value))
        game.events = std::move(*events);
    const std::optional<std::string> script = driverScript(game);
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
