#include "engine/storage/SqliteFile.h"

#include "engine/core/Log.h"
#include "engine/storage/DiskSpace.h"
#include "engine/storage/SqliteStatement.h"
#include "engine/storage/StoreFaults.h"
#include "engine/storage/StoreFiles.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

using namespace store_files;

namespace {

// Failures of the system around the file: the file itself may be fine, so it is left in place.
bool isEnvironmentError(int code) {
    switch (code & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return true;
    default:
        return false;
    }
}

// SQLite's integrity report runs over many lines; the log gets the start of it on one line.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text.size() > 200 ? text.substr(0, 200) + "..." : text;
}

bool exec(sqlite3* db, const char* sql, std::string& why) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    why = msg ? msg : sqlite3_errmsg(db);
    sqlite3_free(msg);
    return false;
}

// The open files, for keepLastGoodCopies.
struct OpenFiles {
    std::mutex mutex;
    std::set<SqliteFile*> files;
};

OpenFiles& openFiles() {
    // Never destroyed: the process-wide stores close after every other static has gone.
    static OpenFiles* f = new OpenFiles;
    return *f;
}

} // namespace

SqliteFile::SqliteFile(std::string path, std::string owner, std::span<const std::string_view> migrations, Loader load,
                       Options options)
    : path_(std::move(path)), folder_(folderOf(path_)), place_(path_), owner_(std::move(owner)), migrations_(migrations),
      load_(std::move(load)), options_(std::move(options)) {
    open();
    std::lock_guard lock(openFiles().mutex);
    openFiles().files.insert(this);
}

SqliteFile::~SqliteFile() {
    {
        std::lock_guard lock(openFiles().mutex);
        openFiles().files.erase(this);
    }
    closeDb();
}

void SqliteFile::keepLastGoodCopies() {
    // A copy may ask for room on a full disk, and the outbox that gives it closes and opens its
    // own file: each file is looked up again, and none is held locked, while copies are made.
    std::vector<SqliteFile*> files;
    {
        std::lock_guard lock(openFiles().mutex);
        files.assign(openFiles().files.begin(), openFiles().files.end());
    }
    for (SqliteFile* file : files) {
        {
            std::lock_guard lock(openFiles().mutex);
            if (!openFiles().files.contains(file)) continue;
        }
        file->keepLastGoodCopyNow();
    }
}

void SqliteFile::keepLastGoodCopyNow() {
    if (savedSinceCopy_) keepLastGoodCopy();
}

std::chrono::steady_clock::time_point SqliteFile::now() const {
    return options_.clock ? options_.clock() : std::chrono::steady_clock::now();
}

void SqliteFile::closeDb() {
    kept_.clear();
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqliteFile::reportReadOnlyFolder(const std::string& folder) {
    static std::mutex mutex;
    static std::set<std::string> told;
    {
        std::lock_guard lock(mutex);
        if (!told.insert(folder).second) return;
    }
    StoreFaults::report(StoreFault::ReadOnlyFolder, folder,
                        "Stores in the data folder " + folder +
                            " cannot be written: playing from what they hold; nothing will be saved");
}

bool SqliteFile::roomMade(int code) const {
    // A shared-memory file that cannot grow is a full disk as well.
    const bool full = (code & 0xff) == SQLITE_FULL || code == SQLITE_IOERR_SHMSIZE;
    return options_.askForSpace && full && DiskSpace::release();
}

void SqliteFile::open() {
    if (readOnlyHere(path_)) {
        openReadOnly();
        return;
    }
    // What the file was before it opened, for the line when its copy comes back.
    struct stat before {};
    const char* state = ::lstat(path_.c_str(), &before) != 0 ? "is missing"
                        : before.st_size == 0                ? "is empty"
                                                             : "holds no rows";
    std::string why;
    Opened opened = tryOpen(path_, Access::ReadWrite, why);
    if (opened == Opened::Failed && roomMade(lastCode_)) opened = tryOpen(path_, Access::ReadWrite, why);
    switch (opened) {
    case Opened::Ok:
        if (holdsRows(db_)) keepLastGoodCopy();
        else restoreWhenEmpty(state);
        place_.note();
        return;
    case Opened::Newer:
        Log::error(owner_ + ": " + path_ + " was written by a newer version of the game (" + why +
                   "); reading it as it is and keeping it for that version, nothing will be saved to it");
        return;
    case Opened::Failed:
        Log::error(owner_ + ": could not open " + path_ + " (" + why + "); nothing will be saved");
        return;
    case Opened::Damaged:
        break;
    }
    if (restoreLastGoodCopy() == Restored::Yes) {
        std::string whyCopy;
        if (tryOpen(path_, Access::ReadWrite, whyCopy) == Opened::Ok) {
            Log::error(owner_ + ": could not read " + path_ + " (" + why + "); restored its last good copy");
            copiedAt_ = now();
            place_.note();
            return;
        }
        why += "; its restored copy: " + whyCopy;
    }
    const std::string aside = moveAside();
    if (aside.empty()) {
        Log::error(owner_ + ": could not read " + path_ + " (" + why +
                   ") nor move it aside; starting empty and nothing will be saved");
        return;
    }
    Log::error(owner_ + ": could not read " + path_ + " (" + why + ") nor a last good copy; moved it to " + aside +
               " and starting empty");
    std::string whyFresh;
    if (tryOpen(path_, Access::ReadWrite, whyFresh) == Opened::Ok) place_.note();
    else Log::error(owner_ + ": could not create " + path_ + " (" + whyFresh + "); nothing will be saved");
}

bool SqliteFile::holdsRows(sqlite3* db) {
    if (options_.anyRow.empty()) return true;
    if (db == db_) {
        // Asked after every save: the open file's query is kept, not prepared each time.
        SqliteStatement* any = kept(options_.anyRow);
        if (!any) return false;
        const bool row = any->step() == SQLITE_ROW;
        any->reset();
        return row;
    }
    SqliteStatement any(db, options_.anyRow);
    return any.ok() && any.step() == SQLITE_ROW;
}

void SqliteFile::restoreWhenEmpty(const std::string& state) {
    if (!options_.keepLastGoodCopy || kindOf(path_ + ".backup") != Kind::Regular) return;
    closeDb();
    const Restored restored = restoreLastGoodCopy(true);
    std::string why;
    const Opened opened = tryOpen(path_, Access::ReadWrite, why);
    if (restored == Restored::Yes && opened == Opened::Ok) {
        Log::error(owner_ + ": " + path_ + " " + state + "; restored its last good copy");
        copiedAt_ = now();
        return;
    }
    if (restored == Restored::Failed) {
        // The copy holds the only rows: it stays as it is for the next start.
        copyKept_ = true;
        Log::error(owner_ + ": " + path_ + " " + state + " and its last good copy could not be brought back; " +
                   "starting empty and keeping the copy");
    }
    if (opened != Opened::Ok)
        Log::error(owner_ + ": could not open " + path_ + " (" + why + "); nothing will be saved");
}

void SqliteFile::openReadOnly() {
    readOnly_ = true;
    reportReadOnlyFolder(folder_);
    struct stat st {};
    const bool missing = ::lstat(path_.c_str(), &st) != 0;
    if (missing || (S_ISREG(st.st_mode) && st.st_size == 0)) {
        // Nothing stored, or lost: the last good copy is read when there is one, else the store
        // starts empty (a first start says nothing).
        std::string whyCopy;
        if (options_.keepLastGoodCopy && kindOf(path_ + ".backup") == Kind::Regular &&
            tryOpen(path_ + ".backup", Access::ReadOnly, whyCopy) == Opened::Ok)
            Log::error(owner_ + ": " + path_ + (missing ? " is missing" : " is empty") + "; reading its last good copy");
        return;
    }
    std::string why;
    const Opened opened = tryOpen(path_, Access::ReadOnly, why);
    if (opened == Opened::Ok || opened == Opened::Newer) return;
    // A damaged file cannot be replaced here; its last good copy can still be read.
    std::string whyCopy;
    if (opened == Opened::Damaged && kindOf(path_ + ".backup") == Kind::Regular &&
        tryOpen(path_ + ".backup", Access::ReadOnly, whyCopy) == Opened::Ok) {
        Log::error(owner_ + ": could not read " + path_ + " (" + why + "); reading its last good copy");
        return;
    }
    Log::error(owner_ + ": could not read " + path_ + " (" + why + "); starting empty");
}

SqliteFile::Opened SqliteFile::tryOpen(const std::string& file, Access access, std::string& why, bool load) {
    why.clear();
    lastCode_ = SQLITE_OK;
    if (kindOf(file) == Kind::Other) {
        why = file + " is not a regular file";
        return Opened::Damaged;
    }
    for (const char* companion : kCompanions) {
        // Something odd where SQLite keeps its own files holds nothing of ours: out of the way.
        const std::string name = file + companion;
        if (kindOf(name) != Kind::Other) continue;
        std::string aside = name + ".corrupt-1";
        for (int n = 2; kindOf(aside) != Kind::Missing; ++n) aside = name + ".corrupt-" + std::to_string(n);
        if (access == Access::ReadOnly || ::rename(name.c_str(), aside.c_str()) != 0) {
            why = name + " is not a regular file";
            return Opened::Damaged;
        }
        Log::error(owner_ + ": " + name + " is not a regular file; moved it to " + aside);
    }
    const auto openAs = [&](const std::string& name, int flags) {
        if (sqlite3_open_v2(name.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            lastCode_ = db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM;
            why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            closeDb();
            return Opened::Failed;
        }
        return checkAndLoad(access, why, load);
    };
    if (access == Access::ReadWrite) {
        // The player's eyes only: the file and what SQLite keeps beside it.
        ownerOnly(file, true);
        for (const char* companion : kCompanions) ownerOnly(file + companion, false);
        return openAs(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW);
    }
    readOnly_ = true;
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW;
    const Opened opened = openAs(uriFor(file, "mode=ro"), flags);
    if (opened != Opened::Failed) return opened;
    // A WAL database whose shared-memory file cannot be made reads only as an immutable file.
    why.clear();
    return openAs(uriFor(file, "immutable=1"), flags);
}

SqliteFile::Opened SqliteFile::checkAndLoad(Access access, std::string& why, bool load) {
    // Until the file is known to be ours, closing must leave it and its WAL exactly as they
    // are: no checkpoint into a damaged file, no deleting a WAL that may hold the only copy.
    keepFilesOnClose(true);
    // contentFault: the file's content is at fault (not a database, damaged, foreign schema).
    const auto fail = [&](bool contentFault) {
        if (lastCode_ == SQLITE_OK) lastCode_ = sqlite3_extended_errcode(db_);
        if (why.empty()) why = lastCode_ == SQLITE_OK ? "rows of an unknown shape" : sqlite3_errmsg(db_);
        closeDb();
        return contentFault ? Opened::Damaged : Opened::Failed;
    };
    const auto sqlFault = [&] { return !isEnvironmentError(sqlite3_errcode(db_)); };
    std::string checkResult;
    {
        // The full check: the quick one passes rows out of key order, into which a save would
        // seem to succeed and then read back the old value.
        SqliteStatement check(db_, "PRAGMA integrity_check(1)");
        if (check.step() != SQLITE_ROW) return fail(sqlFault());
        checkResult = check.columnText(0);
    }
    if (checkResult != "ok") {
        why = "damaged: " + oneLine(checkResult);
        return fail(true);
    }
    int64_t version = 0;
    {
        SqliteStatement readVersion(db_, "PRAGMA user_version");
        if (readVersion.step() != SQLITE_ROW) return fail(sqlFault());
        version = readVersion.columnInt(0);
    }
    const auto latest = static_cast<int64_t>(migrations_.size());
    if (version < 0) {
        why = "schema version " + std::to_string(version);
        return fail(true);
    }
    if (version > latest) {
        // A newer game's file: read what this build understands and never write to it.
        why = "schema version " + std::to_string(version) + ", this build reads up to " + std::to_string(latest);
        std::string ignored;
        exec(db_, "PRAGMA query_only = ON", ignored);
        load_(db_);
        readOnly_ = true;
        return Opened::Newer;
    }
    if (access == Access::ReadWrite) {
        bool damaged = false;
        if (!migrate(why, damaged)) return fail(damaged);
    }
    // A file that was never given a schema (version 0) holds nothing; read-only, it stays so.
    if (load && (version > 0 || access == Access::ReadWrite)) {
        if (!load_(db_)) return fail(sqlFault());
    }
    if (access == Access::ReadOnly) return Opened::Ok;
    // WAL only once the file is known to be ours, so that a file moved aside is left as it was.
    // A commit is then one append to the log, and a process killed mid-write leaves the last
    // committed state; synchronous=NORMAL keeps that atomicity and skips the fsync per commit.
    if (!exec(db_, "PRAGMA journal_mode=WAL", why) || !exec(db_, "PRAGMA synchronous=NORMAL", why))
        return fail(sqlFault());
    if (options_.walSizeLimit >= 0 &&
        !exec(db_, ("PRAGMA journal_size_limit = " + std::to_string(options_.walSizeLimit)).c_str(), why))
        return fail(sqlFault());
    keepFilesOnClose(false);
    return Opened::Ok;
}

void SqliteFile::keepFilesOnClose(bool keep) {
    int flag = keep ? 1 : 0;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, flag, nullptr);
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
}

bool SqliteFile::migrate(std::string& why, bool& damaged) {
    int64_t version = 0;
    {
        SqliteStatement readVersion(db_, "PRAGMA user_version");
        if (readVersion.step() != SQLITE_ROW) {
            damaged = !isEnvironmentError(sqlite3_errcode(db_));
            return false;
        }
        version = readVersion.columnInt(0);
    }
    const auto latest = static_cast<int64_t>(migrations_.size());
    for (int64_t v = version; v < latest; ++v) {
        // Each step and its new version number commit together.
        const std::string step = "BEGIN IMMEDIATE;\n" + std::string(migrations_[static_cast<std::size_t>(v)]) +
                                 ";\nPRAGMA user_version = " + std::to_string(v + 1) + ";\nCOMMIT;";
        if (!exec(db_, step.c_str(), why)) {
            lastCode_ = sqlite3_extended_errcode(db_);
            if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            damaged = !isEnvironmentError(lastCode_);
            return false;
        }
    }
    return true;
}

void SqliteFile::keepLastGoodCopy() {
    if (!options_.keepLastGoodCopy || !db_ || readOnly_ || copyKept_) return;
    // A failed copy is tried again after the next interval, not at every save.
    copiedAt_ = now();
    const std::string copy = path_ + ".backup";
    std::string why;
    int code = SQLITE_OK;
    bool ok = copyInto(db_, copy + "-new", why, code);
    if (!ok && roomMade(code)) ok = copyInto(db_, copy + "-new", why, code);
    // Renamed into place whole, so an interrupted copy never replaces the one before it.
    if (ok && ::rename((copy + "-new").c_str(), copy.c_str()) != 0) {
        ok = false;
        why = std::strerror(errno);
    }
    if (ok) {
        savedSinceCopy_ = false;
        copyFailSaid_ = false;
    } else if (!std::exchange(copyFailSaid_, true)) {
        Log::error(owner_ + ": could not keep a last good copy of " + path_ + " (" + why + ")");
    }
}

SqliteFile::Restored SqliteFile::restoreLastGoodCopy(bool withRows) {
    const std::string copy = path_ + ".backup";
    if (!options_.keepLastGoodCopy || kindOf(copy) != Kind::Regular) return Restored::NoCopy;
    sqlite3* source = nullptr;
    bool good = sqlite3_open_v2(uriFor(copy, "immutable=1").c_str(), &source,
                                SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr) == SQLITE_OK;
    if (good) {
        SqliteStatement check(source, "PRAGMA integrity_check(1)");
        good = check.step() == SQLITE_ROW && check.columnText(0) == "ok";
    }
    if (good) {
        SqliteStatement readVersion(source, "PRAGMA user_version");
        good = readVersion.step() == SQLITE_ROW && readVersion.columnInt(0) >= 0 &&
               readVersion.columnInt(0) <= static_cast<int64_t>(migrations_.size());
    }
    if (good && withRows && !holdsRows(source)) {
        sqlite3_close_v2(source);
        return Restored::NoCopy;
    }
    // A copy that is damaged is no copy; one that is good but cannot be put in place failed.
    if (!good) {
        sqlite3_close_v2(source);
        return Restored::NoCopy;
    }
    std::string why;
    int code = SQLITE_OK;
    const std::string fresh = path_ + "-restored";
    good = good && (copyInto(source, fresh, why, code) || (roomMade(code) && copyInto(source, fresh, why, code)));
    sqlite3_close_v2(source);
    // The damaged file's companions would be replayed into the copy: they go before it comes in.
    for (const char* companion : kCompanions) {
        if (good && ::unlink((path_ + companion).c_str()) != 0 && errno != ENOENT) good = false;
    }
    good = good && ::rename(fresh.c_str(), path_.c_str()) == 0;
    if (!good) ::unlink(fresh.c_str());
    return good ? Restored::Yes : Restored::Failed;
}

std::string SqliteFile::freeAsideName() const {
    for (int n = 1;; ++n) {
        std::string aside = path_ + ".corrupt-" + std::to_string(n);
        if (kindOf(aside) == Kind::Missing && kindOf(aside + "-wal") == Kind::Missing) return aside;
    }
}

std::string SqliteFile::moveAside() {
    const std::string aside = freeAsideName();
    if (kindOf(path_) != Kind::Missing && ::rename(path_.c_str(), aside.c_str()) != 0) return "";
    // A WAL left beside a fresh file would be replayed into it, so it goes with its database,
    // and so does the last good copy of the file that is gone.
    for (const char* companion : {kCompanions[0], kCompanions[1], kCompanions[2], ".backup"}) {
        const std::string from = path_ + companion;
        if (kindOf(from) != Kind::Missing && ::rename(from.c_str(), (aside + companion).c_str()) != 0) return "";
    }
    return aside;
}

std::string SqliteFile::moveAsideAndStartEmpty() {
    closeDb();
    readOnly_ = false;
    const std::string aside = moveAside();
    std::string why;
    if (tryOpen(path_, Access::ReadWrite, why) == Opened::Ok) place_.note();
    else Log::error(owner_ + ": could not create " + path_ + " (" + why + "); nothing will be saved");
    return aside;
}

SqliteStatement* SqliteFile::kept(std::string_view sql) {
    if (!db_) return nullptr;
    for (auto& [text, stmt] : kept_)
        if (text == sql) return stmt.get();
    auto stmt = std::make_unique<SqliteStatement>(db_, sql);
    if (!stmt->ok()) return nullptr;
    return kept_.emplace_back(sql, std::move(stmt)).second.get();
}

bool SqliteFile::transaction(const Writer& write) {
    if (readOnly_) return false;
    if (deniedWrite(folder_)) {
        // Nothing can be made there (the WAL's companions, the copy, a fresh file): no save
        // until it can be written again, as when the folder was read-only from the start.
        lastCode_ = SQLITE_READONLY;
        if (options_.logFailedWrites)
            StoreFaults::report(StoreFault::ReadOnlyFolder, path_,
                                owner_ + ": the data folder " + folder_ +
                                    " became read-only; nothing is saved while it stays so");
        return false;
    }
    if (db_) {
        if (const std::string why = place_.whyGone(); !why.empty()) startFresh(why);
    } else if (reopen_) {
        startFresh("");
    }
    if (!db_) {
        // A fresh file that could not be made says why (a full disk: once); any other file
        // that is not open says so at each save.
        if (!reopen_) lastCode_ = SQLITE_CANTOPEN;
        if (options_.logFailedWrites && !(reopen_ && reportFault("a fresh file could not be made")))
            Log::error(owner_ + ": save to " + path_ + " failed (the file is not open)");
        return false;
    }
    // One kept statement run on its own: true when it is done.
    const auto run = [this](std::string_view sql) {
        SqliteStatement* stmt = kept(sql);
        if (!stmt) return false;
        const int rc = stmt->step();
        stmt->reset();
        return rc == SQLITE_DONE;
    };
    std::string why;
    for (int attempt = 0;; ++attempt) {
        if (run("BEGIN IMMEDIATE") && write(db_) && run("COMMIT")) {
            saved();
            return true;
        }
        why = sqlite3_errmsg(db_);
        lastCode_ = sqlite3_extended_errcode(db_);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        if (attempt > 0 || !roomMade(lastCode_)) break;
    }
    if (options_.logFailedWrites && !reportFault(why))
        Log::error(owner_ + ": save to " + path_ + " failed (" + why + ")");
    return false;
}

void SqliteFile::saved() {
    StoreFaults::cleared(path_);
    wholeWrite_ = false;
    savedSinceCopy_ = true;
    // A WAL cut back after a checkpoint is shorter than the check before the save saw it.
    if (options_.walSizeLimit >= 0) place_.noteWal();
    // A store the save left empty (a new game) takes its copy with it at once, so the next
    // start does not bring back what the player cleared.
    if (!copiedAt_ || now() - *copiedAt_ >= options_.copyEvery || !holdsRows(db_)) keepLastGoodCopy();
}

bool SqliteFile::reportFault(const std::string& why) {
    const int errnum = sqlite3_system_errno(db_);
    const bool full = (lastCode_ & 0xff) == SQLITE_FULL || lastCode_ == SQLITE_IOERR_SHMSIZE || errnum == ENOSPC;
    const bool readOnly = (lastCode_ & 0xff) == SQLITE_READONLY || errnum == EROFS;
    if (!full && !readOnly) return false;
    const StoreFault fault = full ? StoreFault::DiskFull : StoreFault::ReadOnlyFolder;
    StoreFaults::report(fault, path_,
                        owner_ + ": cannot save to " + path_ + " (" + why + "): " +
                            (full ? "the disk is full" : "the disk is read-only") + "; the game plays on unsaved");
    return true;
}

void SqliteFile::startFresh(const std::string& why) {
    if (db_) {
        if (options_.logFailedWrites)
            StoreFaults::report(StoreFault::StoreGone, path_,
                                owner_ + ": " + path_ + " went away while the game ran (" + why +
                                    "); saving everything into a fresh file there");
        // Nothing of the old file is written back into whatever is at the path now.
        keepFilesOnClose(true);
        closeDb();
        // What is there is kept, whole, out of the way.
        std::string aside;
        if (kindOf(path_) != Kind::Missing) {
            aside = freeAsideName();
            ::rename(path_.c_str(), aside.c_str());
        }
        // Companions left beside a fresh file would be replayed into it.
        for (const char* companion : kCompanions) {
            const std::string name = path_ + companion;
            if (kindOf(name) == Kind::Missing) continue;
            if (aside.empty()) ::unlink(name.c_str());
            else ::rename(name.c_str(), (aside + companion).c_str());
        }
    }
    std::string whyFresh;
    reopen_ = tryOpen(path_, Access::ReadWrite, whyFresh, false) != Opened::Ok;
    wholeWrite_ = true;
    if (!reopen_) place_.note();
}

bool SqliteFile::use(const Loader& use) const { return db_ && use(db_); }

} // namespace engine
