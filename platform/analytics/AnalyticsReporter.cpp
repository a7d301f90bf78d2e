#include "platform/analytics/AnalyticsReporter.h"

#include "engine/core/Log.h"

#include <chrono>
#include <cstdio>
#include <sqlite3.h>
#include <stdexcept>

namespace platform {
namespace {

std::unique_ptr<AnalyticsReporter>& slot() {
    static std::unique_ptr<AnalyticsReporter> r;
    return r;
}

void appendEscaped(std::string& out, const std::string& s) {
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c); // UTF-8 passes through
            }
        }
    }
    out += '"';
}

struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("outbox: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(s); }
};

} // namespace

std::string analyticsParamsToJson(const AnalyticsParams& params) {
    std::string out = "{";
    bool first = true;
    for (const auto& [k, v] : params) {
        if (!first) out += ',';
        first = false;
        appendEscaped(out, k);
        out += ':';
        if (auto* s = std::get_if<std::string>(&v)) appendEscaped(out, *s);
        else if (auto* i = std::get_if<std::int64_t>(&v)) out += std::to_string(*i);
        else if (auto* d = std::get_if<double>(&v)) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.17g", *d);
            out += buf;
        } else out += std::get<bool>(v) ? "true" : "false";
    }
    return out + "}";
}

void AnalyticsReporter::activate(const std::string& apiKey, const std::string& outboxPath, int capacity) {
    slot().reset();
    if (apiKey.empty()) return;
    sqlite3* db = nullptr;
    if (sqlite3_open(outboxPath.c_str(), &db) != SQLITE_OK) {
        engine::Log::error("Analytics outbox cannot be opened: " + std::string(db ? sqlite3_errmsg(db) : "out of memory"));
        sqlite3_close(db);
        return;
    }
    const char* schema =
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY AUTOINCREMENT, time_ms INTEGER NOT NULL,"
        " name TEXT NOT NULL, params TEXT NOT NULL);";
    if (sqlite3_exec(db, schema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        engine::Log::error("Analytics outbox is damaged; analytics is off: " + std::string(sqlite3_errmsg(db)));
        sqlite3_close(db);
        return;
    }
    slot().reset(new AnalyticsReporter(db, capacity < 1 ? 1 : capacity));
}

void AnalyticsReporter::deactivate() { slot().reset(); }
AnalyticsReporter* AnalyticsReporter::instance() { return slot().get(); }

AnalyticsReporter::AnalyticsReporter(sqlite3* db, int capacity) : db_(db), capacity_(capacity) {}
AnalyticsReporter::~AnalyticsReporter() { sqlite3_close(db_); }

void AnalyticsReporter::reportEvent(const std::string& name) { append(name, "{}"); }
void AnalyticsReporter::reportEvent(const std::string& name, const std::string& json) { append(name, json); }
void AnalyticsReporter::reportEvent(const std::string& name, const AnalyticsParams& params) {
    append(name, analyticsParamsToJson(params));
}

void AnalyticsReporter::append(const std::string& name, const std::string& json) {
    if (name.empty()) throw std::invalid_argument("event name is empty");
    auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
    // One transaction per event: the insert and the trim of the oldest records.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("outbox: ") + sqlite3_errmsg(db_));
    try {
        Statement ins(db_, "INSERT INTO events(time_ms, name, params) VALUES(?, ?, ?)");
        sqlite3_bind_int64(ins.s, 1, now);
        sqlite3_bind_text(ins.s, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins.s, 3, json.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(ins.s) != SQLITE_DONE) throw std::runtime_error(std::string("outbox: ") + sqlite3_errmsg(db_));
        Statement trim(db_, "DELETE FROM events WHERE id <= (SELECT MAX(id) FROM events) - ?");
        sqlite3_bind_int(trim.s, 1, capacity_);
        if (sqlite3_step(trim.s) != SQLITE_DONE) throw std::runtime_error(std::string("outbox: ") + sqlite3_errmsg(db_));
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::string msg = sqlite3_errmsg(db_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw std::runtime_error("outbox: " + msg);
    }
}

std::vector<AnalyticsRecord> AnalyticsReporter::pending() const {
    std::vector<AnalyticsRecord> out;
    Statement q(db_, "SELECT id, time_ms, name, params FROM events ORDER BY id");
    while (sqlite3_step(q.s) == SQLITE_ROW) {
        AnalyticsRecord r;
        r.id = sqlite3_column_int64(q.s, 0);
        r.timeMs = sqlite3_column_int64(q.s, 1);
        r.name = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 2));
        r.paramsJson = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 3));
        out.push_back(std::move(r));
    }
    return out;
}

} // namespace platform
