// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The games' rows a query selects, in the order they were played (began,
// then number), with any row passed over that holds a value longer than
// any the game keeps. SQLite refuses such a value by its length, its bytes
// unfetched, and that stops the query wherever it meets it (sorting,
// perhaps, before any row comes): the read then goes on a row at a time,
// each asked for by its number in the same order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "store/sqlite.h"

namespace luokapo::store {

class RowsInOrder {
public:
    // `select`: a query of the games table that ends "WHERE id BETWEEN ?1
    // AND ?2", its first two columns the game's number and its start.
    RowsInOrder(sqlite3* db, std::string select, std::int64_t first, std::int64_t last);
    // SQLITE_ROW with a row to read, SQLITE_DONE at the end, else SQLite's
    // error.
    int step();
    const sqlite::Statement& row() const { return *row_; }

private:
    sqlite3* db_;
    std::string select_;
    std::int64_t first_, last_;
    sqlite::Statement all_;
    std::optional<sqlite::Statement> numbers_, one_;
    // The last row read, by its place in that order, when it has one a
    // query can ask for (its start a whole number).
    std::optional<std::pair<std::int64_t, std::int64_t>> after_;
    bool placed_ = true;
    const sqlite::Statement* row_ = &all_;
};

} // namespace luokapo::store
