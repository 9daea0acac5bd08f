// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "savegame.h"

#include <QCoreApplication>

#include <cstdio>

#include "games/keptgame.h"
#include "store/store.h"
#include "gamefile/gamefile.h"
#include "gamefile/savefile.h"

namespace luokapo::cli {

// Reads the game, finds whether anything bars it from being a file, makes the bytes in memory, and
// only then touches `file`. A refusal of any kind before that leaves an existing file as it was.
int saveGame(const std::string& path, long long line, const QString& file)
{
    store::Store store;
    games::ByNumber n = games::byNumber(store, path, line);
    if (!n.game) {
        std::fprintf(stderr, "%s\n", n.problem.c_str());
        return 1;
    }
    const record::GameRecord& game = n.game->record;
    const char* why = nullptr;
    // The order decides which reason is told. A damaged course that yields no events would be put
    // down to an earlier version if the empty test came before the damage test.
    if (!game::hasRules(game.rules))
        why = "was played by rules this version of the game does not have";
    else if (game.courseDamaged)
        why = "has a course that is damaged in the records file";
    else if (game.events.empty())
        why = "was recorded by an earlier version, which kept no course";
    // No bytes are made when a reason is already known. So an empty result with `why` still null
    // comes from gamefile::write itself, and gets the message about length below.
    const auto bytes = why ? std::nullopt
                           : gamefile::write(game, gamefile::playerName(),
                                             QStringLiteral("luokapo %1").arg(QCoreApplication::applicationVersion()));
    if (!bytes) {
        std::fprintf(stderr, "luokapo: game %lld %s; it cannot be saved as a file\n", line,
                     why ? why : "is too long to be a file");
        return 1;
    }
    if (const gamefile::Saved saved = gamefile::saveWhole(file, *bytes); !saved.ok) {
        std::fprintf(stderr, "luokapo: cannot write %s: %s\n", qPrintable(file), qPrintable(saved.fault.englishWhy()));
        return 1;
    }
    return 0;
}

} // namespace luokapo::cli
