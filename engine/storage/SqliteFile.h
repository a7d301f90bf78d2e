#pragma once
// The SQLite file behind a store. Opening it checks that the file and its companions (-wal,
// -shm, -journal) are regular files or absent (nothing else is opened, so a FIFO never blocks
// the game; an odd companion is moved out of the way), switches on WAL, brings the schema up to date through the ordered migrations, lets
// the owner read its rows, and then keeps a last good copy (path + ".backup", SQLite's online
// backup) for the next time.
// - A damaged file (not a database, failing its check, rows of an unknown shape, not a regular
//   file) is replaced by its last good copy, so only what changed since that open is lost. When
//   the copy is damaged too, the file is moved aside (path.corrupt-<n>, with its companions and
//   copy) with one error line, and a fresh empty database takes its place.
// - A file that cannot be written (a read-only folder or file) is read as it is, and the game
//   says once per folder that nothing will be saved.
// - A file of a newer schema version (from a newer version of the game) is read without being
//   changed and kept for that version; nothing is saved to it.
// - A write that fails on a full disk asks DiskSpace for room and is tried once more.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;

namespace engine {

class SqliteStatement;

class SqliteFile {
public:
    // Reads the rows into the owner's memory; false when they are not in the expected shape.
    using Loader = std::function<bool(sqlite3*)>;
    // Fills one transaction; false when a statement failed. It may run a second time (after
    // a full disk made room), so it must write the same thing again.
    using Writer = std::function<bool(sqlite3*)>;

    struct Options {
        bool keepLastGoodCopy = true;
        // The analytics outbox is what gives way on a full disk; it does not ask for room.
        bool askForSpace = true;
        // A store whose caller reports failed writes itself says nothing in transaction().
        bool logFailedWrites = true;
    };

    // migrations[i] takes the schema from version i to version i + 1 (PRAGMA user_version).
    // owner names the store in log lines.
    SqliteFile(std::string path, std::string owner, std::span<const std::string_view> migrations, Loader load,
               Options options);
    SqliteFile(std::string path, std::string owner, std::span<const std::string_view> migrations, Loader load)
        : SqliteFile(std::move(path), std::move(owner), migrations, std::move(load), Options{}) {}
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    // Nothing is ever written: the file or its folder cannot be written, or a newer version of
    // the game wrote it. Saves then fail quietly (it was said once when the file opened).
    bool isReadOnly() const { return readOnly_; }
    const std::string& path() const { return path_; }

    // Runs write inside one transaction: all of it reaches the file or none of it does.
    // On failure the transaction is rolled back and one error line is logged.
    bool transaction(const Writer& write);
    // The statement for sql, prepared the first time it is asked for and kept until the file
    // closes, so that a save prepares nothing; nullptr when the file is not open or sql does
    // not prepare. sql must be a constant that outlives the file. The caller resets it after use.
    SqliteStatement* kept(std::string_view sql);
    // Runs use on the open file outside any transaction; false when it is not open or use
    // returned false.
    bool use(const Loader& use) const;
    // SQLite's extended result code of the last failed transaction (SQLITE_FULL: the disk is
    // full).
    int lastError() const { return lastCode_; }

    // Closes the file, moves it aside with its companions and last good copy, and starts a
    // fresh empty one (the loader runs on it). Returns the name it was moved to, or "".
    std::string moveAsideAndStartEmpty();

    // Says once per folder that stores there cannot be written and nothing will be saved.
    static void reportReadOnlyFolder(const std::string& folder);

private:
    enum class Opened { Ok, Damaged, Newer, Failed };
    enum class Access { ReadWrite, ReadOnly };

    void open();
    void openReadOnly();
    // Opens file and reads it through the loader; on failure fills why.
    Opened tryOpen(const std::string& file, Access access, std::string& why);
    Opened checkAndLoad(Access access, std::string& why);
    bool migrate(std::string& why, bool& damaged);
    void keepFilesOnClose(bool keep);
    void keepLastGoodCopy();
    bool restoreLastGoodCopy();
    // Renames the file and its companions out of the way; returns the new name or "".
    std::string moveAside();
    void closeDb();
    // After a failure with SQLITE_FULL: asks for room; true when some was made.
    bool roomMade(int code) const;

    std::string path_;
    std::string owner_;
    std::span<const std::string_view> migrations_;
    Loader load_;
    Options options_;
    sqlite3* db_ = nullptr;
    // Statements of kept(), finalized before db_ closes.
    std::vector<std::pair<std::string_view, std::unique_ptr<SqliteStatement>>> kept_;
    bool readOnly_ = false;
    int lastCode_ = 0; // SQLite's result code of the last failed step of an open or a save
};

} // namespace engine
