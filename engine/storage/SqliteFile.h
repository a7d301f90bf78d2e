#pragma once
// The SQLite file behind a key-value store. Opening it switches on WAL, brings the schema up to
// date through the ordered migrations and lets the owner read its rows. A file that is not a
// database, is damaged or has a schema we cannot read is moved aside (path.corrupt-<n>) with one
// error line, and a fresh empty database takes its place: the store starts empty, never crashes.
#include <functional>
#include <span>
#include <string>
#include <string_view>

struct sqlite3;

namespace engine {

class SqliteFile {
public:
    // Reads the rows into the owner's memory; false when they are not in the expected shape.
    using Loader = std::function<bool(sqlite3*)>;
    // Fills one transaction; false when a statement failed.
    using Writer = std::function<bool(sqlite3*)>;

    // migrations[i] takes the schema from version i to version i + 1 (PRAGMA user_version).
    // owner names the store in log lines.
    SqliteFile(std::string path, std::string owner, std::span<const std::string_view> migrations,
               const Loader& load);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }

    // Runs write inside one transaction: all of it reaches the file or none of it does.
    // On failure the transaction is rolled back and one error line is logged.
    bool transaction(const Writer& write);

private:
    // On failure fills why, and damaged when the file's content (not the system) is at fault.
    bool tryOpen(std::span<const std::string_view> migrations, const Loader& load, std::string& why,
                 bool& damaged);
    bool migrate(std::span<const std::string_view> migrations, std::string& why, bool& damaged);
    void keepFilesOnClose(bool keep);
    // Renames the file and its WAL companions out of the way; returns the new name or "".
    std::string moveAside();
    void closeDb();

    std::string path_;
    std::string owner_;
    sqlite3* db_ = nullptr;
};

} // namespace engine
