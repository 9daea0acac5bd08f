// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "numbered.h"

#include <filesystem>

namespace luokapo::records {

Numbered numbered(Store& store, const std::string& path, long long line)
{
    Numbered n;
    std::error_code ec;
    const bool there = !path.empty() && std::filesystem::exists(path, ec);
    if (there) {
        store.openToRead(path);
        if (store.status().problem) {
            n.problem = "luokapo: cannot read the records file " + path;
            return n;
        }
        store.eachGame([&](GameRecord& g) {
            if (static_cast<long long>(n.earlier.size()) + 1 == line) {
                // The game is moved out of the row, and returning false ends the walk there.
                n.game = std::move(g);
                return false;
            }
            n.earlier.push_back(g.id);
            return true;
        });
    }
    if (!n.game) {
        n.problem = "luokapo: there is no game " + std::to_string(line) + " in the records ("
            + std::to_string(n.earlier.size()) + " recorded)";
        return n;
    }
    // The walk above did not ask for courses, so just this one game's course is fetched, by its
    // id. The damage flag and rules version are passed by address, to be set on the game itself.
    if (auto events = store.events(n.game->id.value, &n.game->courseDamaged, &n.game->rules))
        n.game->events = std::move(*events);
    return n;
}

} // namespace luokapo::records
