// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "rowsinorder.h"

namespace luokapo::store {

namespace {
// Both queries sort by this; the number settles equal starts, so a read can resume after an exact
// place.
constexpr const char* kInOrder = " ORDER BY began, id";
}

RowsInOrder::RowsInOrder(sqlite3* db, std::string select, std::int64_t first, std::int64_t last)
    : db_(db)
    , select_(std::move(select))
    , first_(first)
    , last_(last)
    , all_(db, select_ + kInOrder)
{
    all_.bind(1, first);
    all_.bind(2, last);
}

int RowsInOrder::step()
{
    if (!numbers_) {
        const int rc = all_.ok() ? all_.step() : all_.prepareError();
        if (rc == SQLITE_ROW) {
            placed_ = all_.isInteger(1);
            after_ = {all_.integer(1), all_.integer(0)};
        }
        // A refusal before any row leaves `placed_` true and `after_` empty, so the slower read
        // starts at the beginning; after a row whose start is no integer there is no place to
        // resume from, and the error is returned.
        if (rc != SQLITE_TOOBIG || !placed_)
            return rc;
        // After a row with start 100 and number 7, number 8 at 100 still follows, as does number 2
        // at 101.
        numbers_.emplace(db_, "SELECT id FROM games WHERE id BETWEEN ?1 AND ?2"
                                  + std::string(after_ ? " AND (began, id) > (?3, ?4)" : "") + kInOrder);
        numbers_->bind(1, first_);
        numbers_->bind(2, last_);
        if (after_) {
            numbers_->bind(3, after_->first);
            numbers_->bind(4, after_->second);
        }
        one_.emplace(db_, select_);
        row_ = &*one_;
    }
    int rc;
    while ((rc = numbers_->ok() ? numbers_->step() : numbers_->prepareError()) == SQLITE_ROW) {
        // SQLite takes new bindings only once the statement is reset.
        one_->reset();
        one_->bind(1, numbers_->integer(0));
        one_->bind(2, numbers_->integer(0));
        // A refused or vanished row is passed over; other errors end the read.
        if (const int found = one_->first(); found != SQLITE_TOOBIG && found != SQLITE_DONE)
            return found;
    }
    return rc;
}

} // namespace luokapo::store
