#pragma once
// One prepared SQLite statement with bound parameters, finalized when it goes out of scope.
// Values always travel as bound parameters: the SQL text is fixed in the code that uses it.
#include <cstdint>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStatement {
public:
    // Check ok() afterwards; a failed prepare leaves the statement empty.
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool ok() const { return stmt_ != nullptr; }

    // Parameters count from 1, as in SQLite. Text and blobs must outlive the next step().
    void bind(int index, int64_t v);
    void bind(int index, double v);
    void bind(int index, std::string_view text);
    void bindBlob(int index, const void* data, int size);

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    // Ready for another run with new parameters.
    void reset();

    int columnType(int col) const;
    int64_t columnInt(int col) const;
    double columnDouble(int col) const;
    std::string_view columnText(int col) const;
    std::string_view columnBlob(int col) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
};

} // namespace engine
