// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The games' rows of one open records file: a game written (its row with its
// hits, and its course), and the games read back, a stretch of numbers at a
// time, each row taken only as the proof handed in asks. It owns nothing:
// the connection is the opener's, and one is made wherever rows are read or
// written (the store, a salvage, a scratch file).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "record/gamerecord.h"

struct sqlite3;

namespace luokapo::store {

// What a row needs to be taken as a game: that it adds up, and its check
// value holds where it keeps one (any file the game reads); or, from a
// damaged file, that it keeps a check value and the value holds (a row of
// NULLs adds up to a game nobody played).
enum class RowProof { AddsUp, CheckValue };

class GameRows {
public:
    explicit GameRows(sqlite3* db)
        : db_(db)
    {
    }

    // The games numbered `first` to `last`, in order, handed to `take` one
    // at a time (`take` returns false to stop), with their courses when
    // `withCourse`; a game still being played is left out. False when the
    // file could not be read to `last`.
    bool eachGameIn(const std::function<bool(record::GameRecord&)>& take, bool withCourse, std::int64_t first,
                    std::int64_t last, RowProof proof = RowProof::AddsUp) const;
    // The course of game `id`, as Store::events gives it.
    std::optional<std::vector<record::Event>> events(std::int64_t id, bool* damaged = nullptr, int* rules = nullptr) const;
    // The highest number a game was given; none when it cannot be read.
    std::optional<std::int64_t> highestNumber() const;

    // Writes game `r` as a row of this process's (`id` 0: a new one, else
    // the row numbered `id`) and, when `withCourse`, its course; inside the
    // caller's transaction. `id` becomes the row's number. An SQLite code.
    int write(const record::GameRecord& r, std::int64_t& id, bool withCourse);
    // Writes a finished game read from another file as it was, inside the
    // caller's transaction.
    bool restore(const record::GameRecord& r);
    // Gives each game that has no check value the one it is written with
    // today, as it reads: one that does not read whole keeps none. `tell`
    // (when given) hears how many of how many are done. An SQLite code.
    int prove(const std::function<void(std::int64_t, std::int64_t)>& tell);

private:
    int writeCourse(std::int64_t id, const std::vector<record::Event>& events, int rules);

    sqlite3* db_;
};

} // namespace luokapo::store
