// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// A thin wrapper over SQLite's C interface: a statement that finalizes
// itself, and a plain statement run once.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "record/packedcourse.h"

namespace luokapo::store::sqlite {

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    Statement(sqlite3* db, const std::string& sql)
        : Statement(db, sql.c_str())
    {
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return rc_ == SQLITE_OK; }
    int prepareError() const { return rc_; }
    int step() { return sqlite3_step(stmt_); }
    // The first step's result; a statement that would not prepare gives why.
    int first() { return ok() ? step() : rc_; }
    void reset() { sqlite3_reset(stmt_); }
    void bind(int i, std::int64_t v) { sqlite3_bind_int64(stmt_, i, v); }
    void bind(int i, const char* text) { sqlite3_bind_text(stmt_, i, text, -1, SQLITE_TRANSIENT); }
    void bindText(int i, std::string_view text)
    {
        sqlite3_bind_text64(stmt_, i, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    void bindNull(int i) { sqlite3_bind_null(stmt_, i); }
    void bindReal(int i, double v) { sqlite3_bind_double(stmt_, i, v); }
    void bindBlob(int i, const void* data, std::size_t n)
    {
        // An empty value is a blob all the same, never a null.
        static const char none = 0;
        sqlite3_bind_blob64(stmt_, i, n ? data : &none, n, SQLITE_TRANSIENT);
    }
    // The column's bytes, valid until the next step.
    const std::uint8_t* blob(int col) const { return static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, col)); }
    std::size_t bytes(int col) const { return static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col)); }
    double real(int col) const { return sqlite3_column_double(stmt_, col); }
    std::int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }
    bool isNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
    bool isInteger(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_INTEGER; }
    std::string text(int col) const
    {
        const auto* t = sqlite3_column_text(stmt_, col);
        return t ? reinterpret_cast<const char*>(t) : "";
    }
    // The column's text, every byte of it, valid until the next step.
    std::string_view textView(int col) const
    {
        const auto* t = sqlite3_column_text(stmt_, col);
        return t ? std::string_view(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col)))
                 : std::string_view();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

inline int exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

inline int exec(sqlite3* db, const std::string& sql)
{
    return exec(db, sql.c_str());
}

// The longest value, or row, the game ever keeps: a course at its cap,
// with room to spare for the rest of its row. SQLite refuses a longer one
// by the length its row's header gives, before it fetches a byte of it
// (SQLITE_TOOBIG): a value bent or written into the file by hand costs no
// more memory than this.
inline constexpr int kLongestValue = static_cast<int>(record::kMostCourseBytes) + 65536;

// What SQLite says of a file that is not a database, or a damaged one (a
// value longer than any the game keeps among them).
inline bool isDamage(int rc)
{
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT || rc == SQLITE_TOOBIG;
}

// What a file may run as it is read is the game's own SQL, nothing a schema
// found in it says; and no value is read that is longer than any it keeps.
inline void guard(sqlite3* db)
{
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kLongestValue);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, static_cast<int*>(nullptr));
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, static_cast<int*>(nullptr));
}

} // namespace luokapo::store::sqlite
