/*
 * Opens a SQLite file with the C library, runs one query on it and closes it again within each
 * call.
 */
#include "tests/support/StoredFile.h"

#include <sqlite3.h>

namespace testing_support {

std::string integrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    // Without the create flag a missing file is an error, not a new empty database. Write access
    // lets SQLite roll back a journal left by a killed process.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // Finalized before the close, which would fail with a statement still open.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

std::map<std::string, StoredRow> readSettingsRows(const std::string& path, std::string& error) {
    std::map<std::string, StoredRow> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        error = "cannot open " + path;
        // A failed open can still leave a handle to release; closing null does nothing.
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            StoredRow r;
            r.number = sqlite3_column_double(st, 1);
            // A NULL value gives a null pointer here, so text stays empty and number is 0.
            if (const unsigned char* t = sqlite3_column_text(st, 1)) r.text = reinterpret_cast<const char*>(t);
            rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = r;
        }
    } else {
        error = std::string("cannot read the settings: ") + sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

} // namespace testing_support
