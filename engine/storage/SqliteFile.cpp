#include "engine/storage/SqliteFile.h"

#include "engine/core/Log.h"
#include "engine/storage/SqliteStatement.h"

#include <sqlite3.h>

#include <filesystem>

namespace engine {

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

} // namespace

SqliteFile::SqliteFile(std::string path, std::string owner, std::span<const std::string_view> migrations,
                       const Loader& load)
    : path_(std::move(path)), owner_(std::move(owner)) {
    std::string why;
    bool damaged = false;
    if (tryOpen(migrations, load, why, damaged)) return;
    if (!damaged) {
        Log::error(owner_ + ": could not open " + path_ + " (" + why + "); nothing will be saved");
        return;
    }
    const std::string aside = moveAside();
    if (aside.empty()) {
        Log::error(owner_ + ": could not read " + path_ + " (" + why +
                   ") nor move it aside; starting empty and nothing will be saved");
        return;
    }
    Log::error(owner_ + ": could not read " + path_ + " (" + why + "); moved it to " + aside +
               " and starting empty");
    std::string whyFresh;
    if (!tryOpen(migrations, load, whyFresh, damaged))
        Log::error(owner_ + ": could not create " + path_ + " (" + whyFresh + "); nothing will be saved");
}

SqliteFile::~SqliteFile() { closeDb(); }

void SqliteFile::closeDb() {
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SqliteFile::tryOpen(std::span<const std::string_view> migrations, const Loader& load, std::string& why,
                         bool& damaged) {
    damaged = false;
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        closeDb();
        return false;
    }
    // Until the file is known to be ours, closing must leave it and its WAL exactly as they
    // are: no checkpoint into a damaged file, no deleting a WAL that may hold the only copy.
    keepFilesOnClose(true);
    // contentFault: the file's content is at fault (not a database, damaged, foreign schema).
    const auto fail = [&](bool contentFault) {
        if (why.empty()) why = sqlite3_errcode(db_) == SQLITE_OK ? "rows of an unknown shape" : sqlite3_errmsg(db_);
        damaged = contentFault;
        closeDb();
        return false;
    };
    const auto sqlFault = [&] { return !isEnvironmentError(sqlite3_errcode(db_)); };
    std::string checkResult;
    {
        SqliteStatement check(db_, "PRAGMA quick_check");
        if (check.step() != SQLITE_ROW) return fail(sqlFault());
        checkResult = check.columnText(0);
    }
    if (checkResult != "ok") {
        why = "damaged: " + oneLine(checkResult);
        return fail(true);
    }
    bool migrationFault = false;
    if (!migrate(migrations, why, migrationFault)) return fail(migrationFault);
    if (!load(db_)) return fail(sqlFault());
    // WAL only once the file is known to be ours, so that a file moved aside is left as it was.
    // A commit is then one append to the log, and a process killed mid-write leaves the last
    // committed state; synchronous=NORMAL keeps that atomicity and skips the fsync per commit.
    if (!exec(db_, "PRAGMA journal_mode=WAL", why) || !exec(db_, "PRAGMA synchronous=NORMAL", why))
        return fail(sqlFault());
    keepFilesOnClose(false);
    return true;
}

void SqliteFile::keepFilesOnClose(bool keep) {
    int flag = keep ? 1 : 0;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, flag, nullptr);
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
}

bool SqliteFile::migrate(std::span<const std::string_view> migrations, std::string& why, bool& damaged) {
    int64_t version = 0;
    {
        SqliteStatement readVersion(db_, "PRAGMA user_version");
        if (readVersion.step() != SQLITE_ROW) {
            damaged = !isEnvironmentError(sqlite3_errcode(db_));
            return false;
        }
        version = readVersion.columnInt(0);
    }
    const auto latest = static_cast<int64_t>(migrations.size());
    if (version < 0 || version > latest) {
        why = "schema version " + std::to_string(version) + ", this build reads up to " + std::to_string(latest);
        damaged = true;
        return false;
    }
    for (int64_t v = version; v < latest; ++v) {
        // Each step and its new version number commit together.
        const std::string step = "BEGIN IMMEDIATE;\n" + std::string(migrations[static_cast<std::size_t>(v)]) +
                                 ";\nPRAGMA user_version = " + std::to_string(v + 1) + ";\nCOMMIT;";
        if (!exec(db_, step.c_str(), why)) {
            const int code = sqlite3_errcode(db_);
            if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            damaged = !isEnvironmentError(code);
            return false;
        }
    }
    return true;
}

std::string SqliteFile::moveAside() {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string aside;
    for (int n = 1;; ++n) {
        aside = path_ + ".corrupt-" + std::to_string(n);
        if (!fs::exists(aside, ec) && !fs::exists(aside + "-wal", ec)) break;
    }
    fs::rename(path_, aside, ec);
    if (ec) return "";
    // A WAL left beside a fresh file would be replayed into it, so it goes with its database.
    for (const char* companion : {"-wal", "-shm"}) {
        if (fs::exists(path_ + companion, ec)) fs::rename(path_ + companion, aside + companion, ec);
    }
    return aside;
}

bool SqliteFile::transaction(const Writer& write) {
    if (!db_) {
        Log::error(owner_ + ": save to " + path_ + " failed (the file is not open)");
        return false;
    }
    std::string why;
    if (exec(db_, "BEGIN IMMEDIATE", why)) {
        if (write(db_) && exec(db_, "COMMIT", why)) return true;
        if (why.empty()) why = sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Log::error(owner_ + ": save to " + path_ + " failed (" + why + ")");
    return false;
}

} // namespace engine
