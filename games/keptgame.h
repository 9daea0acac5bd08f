// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// A kept game: its record, its course as far as it was read, and where it
// came from (the records, by its number there and its place in the order
// played; or a file someone handed on, with who played it and what wrote
// it). Every page, race and command that shows a kept game takes one.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "record/gamerecord.h"

namespace luokapo::store {
class Store;
}
namespace luokapo::gamefile {
struct SharedGame;
}

namespace luokapo::games {

// A game of the records: its number in the file, and its place in the order
// played, from 1 (0: not known).
struct FromRecords {
    std::int64_t id = 0;
    std::size_t number = 0;
    bool operator==(const FromRecords&) const = default;
};

// A game from a file: who played it, and the program that wrote it, as the
// file says.
struct FromFile {
    QString player;
    QString program;
    bool operator==(const FromFile&) const = default;
};

using Origin = std::variant<FromRecords, FromFile>;

struct KeptGame {
    // What is known of its course.
    enum class Course {
        NotRead,    // not asked for yet: the record's events are none of it
        Read,       // as the file keeps it: the record's events (none for a game kept
                    // before courses were), or courseDamaged, or rules this game has not
        Unreadable, // the file could not be read for it
    };

    // A game as a list of the records holds it: its course not yet read,
    // unless the record holds it.
    KeptGame(record::GameRecord game = {})
        : record(std::move(game))
        , origin(FromRecords{record.id.value, 0})
        , course(record.events.empty() ? Course::NotRead : Course::Read)
    {
    }
    KeptGame(record::GameRecord game, Origin from, Course known)
        : record(std::move(game))
        , origin(std::move(from))
        , course(known)
    {
    }

    record::GameRecord record;
    Origin origin;
    Course course;

    // The game's course to play again: none where it was kept and does not
    // decode, was played by rules this game does not have, or could not be
    // read; empty for a game kept before courses were.
    std::optional<std::vector<record::Event>> playable() const;
    bool fromFile() const { return std::holds_alternative<FromFile>(origin); }
    // Its place in the order played among the records (0: not one of them,
    // or not known).
    std::size_t number() const;
};

// A game read from a file someone handed on, its course with it.
KeptGame fromFile(const gamefile::SharedGame& shared);

// Game `id` of the records in `store`, with its course; none when there is
// no such game. For the reader's own thread.
std::optional<KeptGame> keptGame(const store::Store& store, std::int64_t id, std::size_t number = 0);

// Game `line` of the records (its line in `luokapo --records`, from 1), with
// its course, as the command line takes it, from the file at `path` opened
// to read only in `store`; the games are read a row at a time, however long
// the history, up to it.
struct ByNumber {
    std::optional<KeptGame> game;
    // The games before it: which program played each.
    std::vector<record::GameRecord::FileId> earlier;
    // A line for standard error when the file cannot be read or holds no
    // game `line`.
    std::string problem;
};
ByNumber byNumber(store::Store& store, const std::string& path, long long line);

} // namespace luokapo::games
