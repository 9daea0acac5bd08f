// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "keptgames.h"

#include "platform/random.h"
#include "recording/recorder.h"
#include "stats/course.h"
#include "stats/race.h"
#include "store/store.h"

namespace luokapo::games {

void KeptGames::byId(std::int64_t id, std::size_t number, QObject* asker,
                     std::function<void(std::optional<KeptGame>)> done) const
{
    if (!recorder_)
        return;
    QPointer<QObject> back(asker);
    recorder_->query([back, id, number, done = std::move(done)](const store::Store& store) mutable {
        answer(back, std::move(done), keptGame(store, id, number));
    });
}

void KeptGames::idOf(std::size_t number, QObject* asker, std::function<void(std::int64_t)> done) const
{
    if (!recorder_ || number == 0)
        return;
    QPointer<QObject> back(asker);
    recorder_->read([back, number, done = std::move(done)](recording::Snapshot snapshot) mutable {
        answer(back, std::move(done), snapshot.digest ? snapshot.digest->idOf(number - 1) : std::int64_t{0});
    });
}

void KeptGames::records(QObject* asker, std::function<void(recording::Snapshot)> done) const
{
    if (!recorder_)
        return;
    QPointer<QObject> back(asker);
    recorder_->read([back, done = std::move(done)](recording::Snapshot snapshot) mutable {
        answer(back, std::move(done), std::move(snapshot));
    });
}

void KeptGames::sameBoardAs(const record::GameRecord& game, QObject* asker, std::function<void(SameBoard)> done) const
{
    if (!recorder_)
        return;
    // Where the game's board lies in the stream every run draws: a game of
    // the records by its place in its run, a game from a file where all of
    // its draws lie in turn (nowhere, for draws no run makes).
    std::optional<std::uint32_t> board;
    if (game.id.value == 0) {
        std::vector<std::pair<double, double>> draws;
        for (const record::Event& e : game.events)
            if (e.kind == record::Event::Kind::Tick)
                draws.emplace_back(e.draw1, e.draw2);
        board = platform::tickOfEveryRun(draws);
    }
    // The games begun as far into their runs, best first, from the digest;
    // then each held against this one's course on the writer's thread: a
    // game of a run that did not draw the game's own stream (the driver's
    // scripted draws) lies at the same place on another board.
    constexpr std::size_t kListed = 10, kLookedAt = 100;
    QPointer<QObject> back(asker);
    const std::int64_t id = game.id.value;
    recorder_->read([recorder = recorder_, back, id, board, mine = stats::course(game),
                     done = std::move(done)](recording::Snapshot snapshot) mutable {
        const stats::Digest& digest = *snapshot.digest;
        std::optional<std::size_t> own;
        for (std::size_t i = 0; id != 0 && i < digest.size() && !own; ++i)
            if (digest.idOf(i) == id)
                own = i;
        const std::optional<std::uint32_t> at = own ? digest.boardOf(*own) : board;
        std::vector<SameBoardGame> candidates;
        if (at)
            for (const std::size_t i : digest.onBoard(*at, kLookedAt + 1))
                if (i != own && candidates.size() < kLookedAt)
                    candidates.push_back({i + 1, digest.idOf(i), digest.points()[i].score,
                                          static_cast<std::int64_t>(digest.points()[i].began)});
        const std::size_t kept = digest.size();
        // Their courses are read once this answer is on its way: the next
        // job of the writer's thread.
        answer<std::vector<SameBoardGame>>(
            back,
            [recorder, back, kept, mine = std::move(mine), done = std::move(done)](std::vector<SameBoardGame> candidates) mutable {
                recorder->query([back, kept, candidates = std::move(candidates), mine = std::move(mine),
                                 done = std::move(done)](const store::Store& store) mutable {
                    SameBoard found{{}, kept};
                    for (const SameBoardGame& c : candidates) {
                        record::GameRecord g;
                        if (auto events = store.events(c.id))
                            g.events = std::move(*events);
                        if (stats::sameBoard(mine, stats::course(g)) && found.games.size() < kListed)
                            found.games.push_back(c);
                    }
                    answer(back, std::move(done), std::move(found));
                });
            },
            std::move(candidates));
    });
}

} // namespace luokapo::games
