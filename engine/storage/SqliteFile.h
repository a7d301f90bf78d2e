#pragma once
// The SQLite file behind a store. Opening it checks that the file and its companions (-wal,
// -shm, -journal) are regular files or absent (nothing else is opened, so a FIFO never blocks
// the game; an odd companion is moved out of the way), switches on WAL, brings the schema up to date through the ordered migrations, lets
// the owner read its rows, and then keeps a last good copy (path + ".backup", SQLite's online
// backup) for the next time when it holds rows.
// - A file that is missing, empty or holds no rows while its last good copy holds some is
//   replaced by that copy, with one line (a first start, with neither, says nothing).
// - The copy is refreshed after a save at most once per copyEvery, and by keepLastGoodCopyNow()
//   (the way out of a scene), so a store damaged while the game ran loses at most that much.
//   A store that opened empty beside a copy with rows it could not bring back never replaces
//   that copy.
// - Before each save the file at the path must still be the one open, at least as long as it
//   was after the last save, and its WAL too; a file removed, replaced or cut short while the
//   game ran is said once (StoreFaults), set aside when something is still there, and the save
//   goes whole into a fresh file at the path. A folder that became read-only, a full disk: said
//   once through StoreFaults, and the game plays on.
// - A damaged file (not a database, failing its check, rows of an unknown shape, not a regular
//   file) is replaced by its last good copy, so only what changed since that copy is lost. When
//   the copy is damaged too, the file is moved aside (path.corrupt-<n>, with its companions and
//   copy) with one error line, and a fresh empty database takes its place.
// - A file that cannot be written (a read-only folder or file) is read as it is (its last good
//   copy when it is missing or empty), and the game says once per folder that nothing will be
//   saved.
// - A file of a newer schema version (from a newer version of the game) is read without being
//   changed and kept for that version; nothing is saved to it.
// - A write that fails on a full disk asks DiskSpace for room and is tried once more.
#include "engine/storage/StorePlace.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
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
        // A store whose caller reports failed writes itself says nothing in transaction(), nor
        // through StoreFaults.
        bool logFailedWrites = true;
        // A query that gives a row when the file holds anything worth keeping (fixed SQL of the
        // owner's schema); empty: the file is never taken for empty.
        std::string_view anyRow;
        // A save refreshes the last good copy when this long has gone by since the last one.
        std::chrono::steady_clock::duration copyEvery = std::chrono::minutes(1);
        // The clock of copyEvery; empty: the steady clock.
        std::function<std::chrono::steady_clock::time_point()> clock;
        // Bytes the WAL is cut back to after a checkpoint (PRAGMA journal_size_limit); -1: it is
        // reused from its start and never shrinks.
        long long walSizeLimit = -1;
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
    // On failure the transaction is rolled back and one error line is logged (a full disk, a
    // read-only folder or a file that went away: once, through StoreFaults).
    bool transaction(const Writer& write);
    // A fresh file took the place of one that went away: the next transaction must write all
    // the owner holds, not only what changed. Over once a transaction commits.
    bool wholeWriteNeeded() const { return wholeWrite_; }
    // Refreshes the last good copy when a save came after it.
    void keepLastGoodCopyNow();
    // keepLastGoodCopyNow() of every open file: the way out of a scene, the end of the game.
    static void keepLastGoodCopies();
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
    enum class Restored { Yes, NoCopy, Failed };
    void open();
    void openReadOnly();
    // Opens file and reads it through the loader (unless load is false); on failure fills why.
    Opened tryOpen(const std::string& file, Access access, std::string& why, bool load = true);
    Opened checkAndLoad(Access access, std::string& why, bool load);
    // The open file with no rows: its last good copy comes back when it holds some.
    void restoreWhenEmpty(const std::string& state);
    bool holdsRows(sqlite3* db);
    bool migrate(std::string& why, bool& damaged);
    void keepFilesOnClose(bool keep);
    void keepLastGoodCopy();
    // withRows: only a copy that holds rows comes back.
    Restored restoreLastGoodCopy(bool withRows = false);
    std::chrono::steady_clock::time_point now() const;
    // Closes the file that went away, sets aside what is left at the path and opens a fresh
    // one there, without loading (the owner's memory is newer).
    void startFresh(const std::string& why);
    // After a commit: the faults are over, the copy kept when it is due.
    void saved();
    // Says a failed save through StoreFaults when it is one of its faults; false otherwise.
    bool reportFault(const std::string& why);
    // The first path.corrupt-<n> that is free, with its WAL's name.
    std::string freeAsideName() const;
    // Renames the file and its companions out of the way; returns the new name or "".
    std::string moveAside();
    void closeDb();
    // After a failure with SQLITE_FULL: asks for room; true when some was made.
    bool roomMade(int code) const;

    std::string path_;
    std::string folder_;
    StorePlace place_; // the file and its WAL as of the last open or save
    std::string owner_;
    std::span<const std::string_view> migrations_;
    Loader load_;
    Options options_;
    sqlite3* db_ = nullptr;
    // Statements of kept(), finalized before db_ closes.
    std::vector<std::pair<std::string_view, std::unique_ptr<SqliteStatement>>> kept_;
    bool readOnly_ = false;
    int lastCode_ = 0; // SQLite's result code of the last failed step of an open or a save
    bool wholeWrite_ = false;
    bool reopen_ = false;       // closed by startFresh without a fresh file: the next save tries again
    bool copyKept_ = false;     // the copy holds rows this file could not bring back: never replaced
    bool savedSinceCopy_ = false;
    bool copyFailSaid_ = false; // a failed copy is said once until one succeeds
    std::optional<std::chrono::steady_clock::time_point> copiedAt_;
};

} // namespace engine
