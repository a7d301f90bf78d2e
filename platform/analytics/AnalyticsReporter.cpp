#include "platform/analytics/AnalyticsReporter.h"

#include "engine/core/Log.h"
#include "engine/storage/DiskSpace.h"
#include "engine/storage/SqliteFile.h"
#include "engine/storage/SqliteStatement.h"

#include <array>
#include <chrono>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::unique_ptr<AnalyticsReporter>& slot() {
    static std::unique_ptr<AnalyticsReporter> r;
    return r;
}

// The first version is the table earlier builds made without a version number.
constexpr std::array<std::string_view, 1> kMigrations = {
    "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY AUTOINCREMENT, time_ms INTEGER NOT NULL,"
    " name TEXT NOT NULL, params TEXT NOT NULL)",
};

// Reading the outbox's shape: a table without these columns is not an outbox.
bool checkShape(sqlite3* db) {
    engine::SqliteStatement shape(db, "SELECT id, time_ms, name, params FROM events LIMIT 1");
    const int rc = shape.step();
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// Removes the outbox's files; true when any was there.
bool removeFiles(const std::string& outboxPath) {
    bool removed = false;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::string name = outboxPath + suffix;
        struct stat st {};
        if (::lstat(name.c_str(), &st) == 0 && ::unlink(name.c_str()) == 0) removed = true;
    }
    return removed;
}

} // namespace

std::string analyticsParamsToJson(const AnalyticsParams& params) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& param : params) {
        const std::string& key = param.first; // named: clang 14 cannot capture a structured binding
        std::visit([&out, &key](const auto& value) { out[key] = value; }, param.second);
    }
    // Text that is not UTF-8 is written with replacement characters rather than refused.
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AnalyticsReporter::activate(const std::string& apiKey, const std::string& outboxPath, int capacity,
                                 std::int64_t maxBytes) {
    slot().reset();
    if (apiKey.empty()) return;
    std::unique_ptr<AnalyticsReporter> reporter(new AnalyticsReporter(outboxPath, capacity < 1 ? 1 : capacity,
                                                                      maxBytes < 1 ? 1 : maxBytes));
    // An outbox that cannot be written (a read-only folder, said once) keeps analytics off.
    if (reporter->file_->isOpen() && !reporter->file_->isReadOnly()) slot() = std::move(reporter);
}

void AnalyticsReporter::deactivate() { slot().reset(); }
AnalyticsReporter* AnalyticsReporter::instance() { return slot().get(); }

AnalyticsReporter::AnalyticsReporter(std::string path, int capacity, std::int64_t maxBytes)
    : path_(std::move(path)), capacity_(capacity), maxBytes_(maxBytes) {
    openOutbox();
    releaser_ = engine::DiskSpace::addReleaser([this] { return dropAll(); });
}

AnalyticsReporter::~AnalyticsReporter() { engine::DiskSpace::removeReleaser(releaser_); }

void AnalyticsReporter::openOutbox() {
    // Events are worth less than the game's stores: no last good copy, no asking for room, and
    // a failed report is the caller's to tell.
    engine::SqliteFile::Options options;
    options.keepLastGoodCopy = false;
    options.askForSpace = false;
    options.logFailedWrites = false;
    // Checkpoints often and keeps the WAL short, so the outbox's files stay near its bound.
    options.walSizeLimit = 65536;
    file_ = std::make_unique<engine::SqliteFile>(path_, "Analytics", kMigrations, checkShape, options);
    file_->use([](sqlite3* db) {
        return sqlite3_exec(db, "PRAGMA wal_autocheckpoint = 16", nullptr, nullptr, nullptr) == SQLITE_OK;
    });
}

bool AnalyticsReporter::dropOutboxFiles(const std::string& outboxPath) {
    const bool freed = removeFiles(outboxPath);
    if (freed) engine::Log::info("Analytics: the disk is full; dropped the outbox " + outboxPath);
    return freed;
}

bool AnalyticsReporter::dropAll() {
    int64_t events = 0;
    file_->use([&](sqlite3* db) {
        engine::SqliteStatement count(db, "SELECT COUNT(*) FROM events");
        if (count.step() == SQLITE_ROW) events = count.columnInt(0);
        return true;
    });
    file_.reset();
    const bool freed = removeFiles(path_);
    engine::Log::info("Analytics: the disk is full; dropped the " + std::to_string(events) + " events of the outbox");
    openOutbox();
    return freed;
}

void AnalyticsReporter::reportEvent(const std::string& name) { reportEvent(name, std::string("{}")); }
void AnalyticsReporter::reportEvent(const std::string& name, const AnalyticsParams& params) {
    reportEvent(name, analyticsParamsToJson(params));
}

void AnalyticsReporter::reportEvent(const std::string& name, const std::string& json) {
    if (name.empty()) throw std::invalid_argument("event name is empty");
    if (append(name, json)) return;
    // Out of room: the outbox's own events go first, then the event is tried once more.
    if ((file_->lastError() & 0xff) == SQLITE_FULL && dropAll() && append(name, json)) return;
    throw std::runtime_error("outbox: the event could not be written (SQLite error " +
                             std::to_string(file_->lastError()) + ")");
}

bool AnalyticsReporter::append(const std::string& name, const std::string& json) {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // One transaction per event: the insert and the trim of the oldest records, by count and
    // then by size.
    return file_->transaction([&](sqlite3* db) {
        engine::SqliteStatement insert(db, "INSERT INTO events(time_ms, name, params) VALUES(?1, ?2, ?3)");
        insert.bind(1, static_cast<int64_t>(now));
        insert.bind(2, name);
        insert.bind(3, json);
        if (insert.step() != SQLITE_DONE) return false;
        engine::SqliteStatement byCount(db, "DELETE FROM events WHERE id <= (SELECT MAX(id) FROM events) - ?1");
        byCount.bind(1, int64_t{capacity_});
        if (byCount.step() != SQLITE_DONE) return false;
        engine::SqliteStatement bySize(
            db, "DELETE FROM events WHERE id <= (SELECT id FROM (SELECT id, SUM(length(name) + length(params))"
                " OVER (ORDER BY id DESC) AS newer FROM events) WHERE newer > ?1 ORDER BY id DESC LIMIT 1)");
        bySize.bind(1, int64_t{maxBytes_});
        return bySize.step() == SQLITE_DONE;
    });
}

std::vector<AnalyticsRecord> AnalyticsReporter::pending() const {
    std::vector<AnalyticsRecord> out;
    file_->use([&](sqlite3* db) {
        engine::SqliteStatement q(db, "SELECT id, time_ms, name, params FROM events ORDER BY id");
        while (q.step() == SQLITE_ROW) {
            AnalyticsRecord r;
            r.id = q.columnInt(0);
            r.timeMs = q.columnInt(1);
            r.name = std::string(q.columnText(2));
            r.paramsJson = std::string(q.columnText(3));
            out.push_back(std::move(r));
        }
        return true;
    });
    return out;
}

} // namespace platform
