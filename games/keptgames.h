// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The kept games as the windows ask for them: read on the records' writer
// thread, each answer brought back to the asker's thread by one helper.
#pragma once

#include <QCoreApplication>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "games/keptgame.h"
#include "recording/recorder.h"


namespace luokapo::games {

// `done(value)` on the program's main thread, unless `asker` has gone by
// then: the one way an answer read on the writer's thread comes back.
template <class T>
void answer(const QPointer<QObject>& asker, std::function<void(T)> done, T value)
{
    QMetaObject::invokeMethod(
        qApp,
        [asker, done = std::move(done), value = std::move(value)]() mutable {
            if (asker)
                done(std::move(value));
        },
        Qt::QueuedConnection);
}

// One of the player's own games on the same board as another: its place in
// the order played (from 1), its number in the file, its score and start.
struct SameBoardGame {
    std::size_t number = 0;
    std::int64_t id = 0;
    int score = 0;
    std::int64_t began = 0;
};

// The player's own games on the same board as a game, best first (ten at
// most), and how many games the records keep.
struct SameBoard {
    std::vector<SameBoardGame> games;
    std::size_t kept = 0;
};

class KeptGames {
public:
    // Nothing is asked, and nothing comes back, without a recorder.
    explicit KeptGames(recording::Recorder* recorder)
        : recorder_(recorder)
    {
    }
    bool reachable() const { return recorder_ != nullptr; }

    // Game `id` of the records (`number` in the order played), with its
    // course; none when there is no such game.
    void byId(std::int64_t id, std::size_t number, QObject* asker, std::function<void(std::optional<KeptGame>)> done) const;
    // The records' number of the game `number` in the order played, from 1;
    // 0 when there is none.
    void idOf(std::size_t number, QObject* asker, std::function<void(std::int64_t)> done) const;
    // What the records hold now, as the records window shows it: the
    // file's state and the digest of every game.
    void records(QObject* asker, std::function<void(recording::Snapshot)> done) const;
    // The player's own games on the same board as `game` (a game of the
    // records, or one from a file, with its course), but itself.
    void sameBoardAs(const record::GameRecord& game, QObject* asker, std::function<void(SameBoard)> done) const;

private:
    recording::Recorder* recorder_;
};

} // namespace luokapo::games
