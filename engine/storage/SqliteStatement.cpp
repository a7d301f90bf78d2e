/*
 * Runs one prepared statement through thin calls on a sqlite3_stmt. Bind the parameters, call
 * step() while it returns SQLITE_ROW and read the columns between steps, then call reset() before
 * binding another run.
 */
#include "engine/storage/SqliteStatement.h"

#include <sqlite3.h>

namespace engine {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) {
    if (!db) return;
    // The length is passed explicitly, so the SQL view needs no terminating zero.
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

void SqliteStatement::bind(int index, int64_t v) { sqlite3_bind_int64(stmt_, index, v); }

void SqliteStatement::bind(int index, double v) { sqlite3_bind_double(stmt_, index, v); }

void SqliteStatement::bind(int index, std::string_view text) {
    // SQLITE_STATIC makes SQLite keep this pointer instead of copying the bytes.
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

void SqliteStatement::bindBlob(int index, const void* data, int size) {
    sqlite3_bind_blob(stmt_, index, data, size, SQLITE_STATIC);
}

int SqliteStatement::step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_MISUSE; }

void SqliteStatement::reset() {
    // sqlite3_reset keeps the bound values, so they are cleared separately; a parameter not bound
    // again then reads as NULL.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int SqliteStatement::columnType(int col) const { return sqlite3_column_type(stmt_, col); }

int64_t SqliteStatement::columnInt(int col) const { return sqlite3_column_int64(stmt_, col); }

double SqliteStatement::columnDouble(int col) const { return sqlite3_column_double(stmt_, col); }

std::string_view SqliteStatement::columnText(int col) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    // The size is asked for after the text, because fetching the text may convert the value and
    // change its length. The view holds only until the next step or reset.
    return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col))) : std::string_view();
}

std::string_view SqliteStatement::columnBlob(int col) const {
    const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, col));
    // SQLite gives a null pointer for a zero-length blob too, so NULL and empty look alike here;
    // columnType() tells them apart.
    return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col))) : std::string_view();
}

} // namespace engine
