// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "keptgames.h"

#include "recording/recorder.h"

namespace luokapo::games {

void KeptGames::byId(std::int64_t id, std::size_t number, QObject* asker,
                     std::function<void(std::optional<KeptGame>)> done) const
{
    if (!recorder_)
        return;
    QPointer<QObject> back(asker);
    recorder_->query([back, id, number, done = std::move(done)](const records::Store& store) mutable {
        answer(back, std::move(done), keptGame(store, id, number));
    });
}

void KeptGames::idOf(std::size_t number, QObject* asker, std::function<void(std::int64_t)> done) const
{
    if (!recorder_ || number == 0)
        return;
    QPointer<QObject> back(asker);
    recorder_->read([back, number, done = std::move(done)](records::Snapshot snapshot) mutable {
        answer(back, std::move(done), snapshot.digest ? snapshot.digest->idOf(number - 1) : std::int64_t{0});
    });
}

} // namespace luokapo::games
