// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "keptgame.h"

#include <filesystem>

#include "gamefile/gamefile.h"
#include "store/store.h"

namespace luokapo::games {

// Builds kept games from a shared file or from the store, and tells whether their course can be
// played. keptGame looks a record up by id and byNumber walks the records to a line; both pass it
// to withCourse, which reads the events and sets the course state. playable relies on that state,
// so a course not yet read comes back as an empty list.
std::optional<std::vector<record::Event>> KeptGame::playable() const
{
    if (course == Course::Unreadable || record.courseDamaged || !game::hasRules(record.rules))
        return std::nullopt;
    return record.events;
}

std::size_t KeptGame::number() const
{
    const auto* own = std::get_if<FromRecords>(&origin);
    return own ? own->number : 0;
}

KeptGame fromFile(const gamefile::SharedGame& shared)
{
    return {shared.game, FromFile{shared.player, shared.program}, KeptGame::Course::Read};
}

namespace {

// Its course, read into its record as the file keeps it.
KeptGame withCourse(const store::Store& store, record::GameRecord g, std::size_t number)
{
    const std::int64_t id = g.id.value;
    auto events = store.events(id, &g.courseDamaged, &g.rules);
    // Tests whether there is a list, not whether it has events, so an empty course counts as read.
    // Unreadable is left for no list with neither damage nor unknown rules to explain it.
    const bool read = events || g.courseDamaged || !game::hasRules(g.rules);
    if (events)
        g.events = std::move(*events);
    return {std::move(g), FromRecords{id, number}, read ? KeptGame::Course::Read : KeptGame::Course::Unreadable};
}

} // namespace

std::optional<KeptGame> keptGame(const store::Store& store, std::int64_t id, std::size_t number)
{
    std::optional<record::GameRecord> g = store.game(id);
    if (!g)
        return std::nullopt;
    return withCourse(store, std::move(*g), number);
}

ByNumber byNumber(store::Store& store, const std::string& path, long long line)
{
    ByNumber n;
    std::error_code ec;
    std::optional<record::GameRecord> found;
    // The error code keeps exists from throwing. With no file the walk is skipped, and the message
    // below says 0 recorded.
    if (!path.empty() && std::filesystem::exists(path, ec)) {
        store.openToRead(path);
        if (store.status().problem) {
            n.problem = "luokapo: cannot read the records file " + path;
            return n;
        }
        store.eachGame([&](record::GameRecord& g) {
            if (static_cast<long long>(n.earlier.size()) + 1 == line) {
                found = std::move(g);
                return false;
            }
            n.earlier.push_back(g.id);
            return true;
        });
    }
    // Without a match every row walked is in earlier, so its size is the count to report.
    if (!found) {
        n.problem = "luokapo: there is no game " + std::to_string(line) + " in the records ("
            + std::to_string(n.earlier.size()) + " recorded)";
        return n;
    }
    n.game = withCourse(store, std::move(*found), static_cast<std::size_t>(line));
    return n;
}

} // namespace luokapo::games
