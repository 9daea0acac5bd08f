// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// What a damaged records file still holds whole, taken into the fresh file
// made in its place (see salvage.cpp for how it is found).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "store/gamerows.h"

struct sqlite3;

namespace luokapo::store {

class Salvage {
public:
    // Into the fresh file open as `fresh`, stopping early once `stop` is set.
    Salvage(sqlite3* fresh, const std::atomic<bool>* stop);

    struct Taken {
        std::int64_t saved = 0; // games written to the fresh file
        std::int64_t lost = 0;  // games the damaged file held that could not be taken
    };
    // Every game the damaged file `aside` still holds whole, in one
    // transaction of the fresh file (a few, for many games).
    Taken from(const std::string& aside);

private:
    bool stopped() const { return stop_ && stop_->load(); }
    void keep(const record::GameRecord& g, std::int64_t number);
    void takeFromTables(const GameRows& damaged, std::int64_t last);
    void takeFromPages(const std::string& aside);
    std::int64_t copyRowsOffPages(sqlite3* scratch, const std::string& aside,
                                  const std::function<bool(std::int64_t)>& missing) const;

    sqlite3* fresh_;
    const std::atomic<bool>* stop_;
    Taken out_;
    std::int64_t unwritten_ = 0; // taken since the last commit
    bool failed_ = false;
    std::vector<std::int64_t> taken_; // their numbers in the damaged file
    // The same, to look up, each with what the game kept under it was.
    std::unordered_map<std::int64_t, std::size_t> takenOnce_;
    std::int64_t found_ = 0;          // the games the damaged file held, sound or not
    std::int64_t highest_ = 0;        // the highest number a game was found under
};

} // namespace luokapo::store
