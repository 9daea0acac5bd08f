// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// A damaged records file read page by page, as bytes, for the rows its
// tables can no longer reach: a damaged page high in a table's tree hides
// every game below it from SQLite, though their own pages are whole. Every
// page of the file, and every page image in its log, that reads as a leaf of
// a table gives its rows as they lie, whichever table they were of; no
// structure above the leaves is trusted. The rows are untrusted bytes: the
// caller takes only those that prove themselves (a game's check value, a
// course's CRC).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace luokapo::store::pagescan {

struct Null {};
// One value of a row: SQLite's storage classes.
using Value = std::variant<Null, std::int64_t, double, std::string, std::vector<std::uint8_t>>;

struct Row {
    std::int64_t rowid = 0;
    std::vector<Value> values; // an INTEGER PRIMARY KEY's column as Null, as SQLite keeps it
    // Where it was read: the file's pages first, then the log's frames in
    // their order (a later one is a later state of its page).
    std::int64_t order = 0;
};

// Every row of every table-leaf page in the file at `path` and in its log
// (`path`-wal), handed to `take` (which returns false to stop). A page is
// read at a time. False when the file could not be read at all.
bool eachRow(const std::string& path, const std::function<bool(const Row&)>& take);

} // namespace luokapo::store::pagescan
