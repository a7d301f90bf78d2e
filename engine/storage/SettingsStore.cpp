/*
 * Serves settings from a map in memory and touches the database only to load it and to save.
 * Opening the file fills the map through load(); getters then read the map alone. Setters and
 * deletes change the map and mark the key in dirty_, while a full wipe is one flag. save() has
 * write() replay the wipe and then the marked keys, and drops these marks once the transaction has
 * committed.
 */
#include "engine/storage/SettingsStore.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/storage/SqliteFile.h"
#include "engine/storage/SqliteStatement.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

namespace engine {

namespace {

// The type column: which alternative of the value the row holds.
enum StoredType : int64_t { kInt = 0, kFloat = 1, kString = 2 };

// Schema versions in order; entry i takes the file from version i to i + 1.
constexpr std::array<std::string_view, 1> kMigrations = {
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
};

std::string describe(int32_t v) { return std::to_string(v); }
std::string describe(float v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    return numberToText(v);
}

std::unique_ptr<SettingsStore>& sharedSlot() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

} // namespace

// SqliteFile opens the file in its constructor and calls load() on this object at once. file_ must
// therefore stay the last member declared, so that values_ and reported_ exist by then.
SettingsStore::SettingsStore(std::string dbPath)
    : file_(std::make_unique<SqliteFile>(std::move(dbPath), "SettingsStore", kMigrations,
                                         [this](sqlite3* db) { return load(db); })) {}

SettingsStore::~SettingsStore() = default;

SettingsStore& SettingsStore::shared() {
    auto& store = sharedSlot();
    if (!store) store = std::make_unique<SettingsStore>(Application::dataPath() + "/settings.db");
    return *store;
}

// References obtained from shared() before this call dangle after it.
void SettingsStore::resetShared() { sharedSlot().reset(); }

// Rows gather in a local map that replaces values_ only after the last row, so a failed read
// leaves the values in memory as they were. SqliteFile may call this more than once while opening,
// for example again on a restored copy.
bool SettingsStore::load(sqlite3* db) {
    SqliteStatement rows(db, "SELECT key, type, value FROM settings");
    if (!rows.ok()) return false;
    std::unordered_map<std::string, Value> loaded;
    int skipped = 0;
    std::string firstSkipped;
    int rc;
    while ((rc = rows.step()) == SQLITE_ROW) {
        std::string key(rows.columnText(0));
        // Asked before column 2 is read: SQLite leaves the reported type undefined once a value
        // has been converted.
        const int valueType = rows.columnType(2);
        const int64_t type = rows.columnInt(1);
        if (type == kInt && valueType == SQLITE_INTEGER) {
            // Beyond 32 bits it is no value we wrote: it reads as the nearest end, out of any range.
            const int64_t v = rows.columnInt(2);
            // A stored 3000000000 loads as 2147483647; a plain cast would wrap it to a negative
            // number.
            loaded[key] = static_cast<int32_t>(
                std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
        } else if (type == kFloat && (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
            const double v = rows.columnDouble(2);
            // Beyond the float range it reads as an infinity, which no checked read accepts.
            constexpr float kInf = std::numeric_limits<float>::infinity();
            // Tested before the cast, because converting a double beyond float's range is
            // undefined. 1e39 becomes infinity and -1e39 minus infinity.
            const bool fits = std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max());
            loaded[key] = fits ? static_cast<float>(v) : (v < 0 ? -kInf : kInf);
        } else if (type == kString && valueType == SQLITE_TEXT) {
            loaded[key] = std::string(rows.columnText(2));
        } else {
            // Not a row we wrote: skipped, and every other setting is kept.
            if (skipped++ == 0) firstSkipped = key;
        }
    }
    // The loop also ends on an error; only SQLITE_DONE proves that every row was seen.
    if (rc != SQLITE_DONE) return false;
    if (skipped > 0)
        Log::error("SettingsStore: skipped " + std::to_string(skipped) + (skipped == 1 ? " row" : " rows") +
                   " of an unknown type or value (the first under \"" + firstSkipped + "\")");
    values_ = std::move(loaded);
    reported_.clear();
    return true;
}

// A key set several times before a save is marked once, and write() stores just its latest value.
// Forgetting the report lets a new bad value be logged again.
void SettingsStore::set(const std::string& key, Value v) {
    values_[key] = std::move(v);
    dirty_.insert(key);
    reported_.erase(key);
}

void SettingsStore::setInt(const std::string& key, int32_t v) { set(key, v); }
void SettingsStore::setFloat(const std::string& key, float v) { set(key, v); }
void SettingsStore::setString(const std::string& key, const std::string& v) { set(key, v); }

bool SettingsStore::hasKey(const std::string& key) const { return values_.contains(key); }

int32_t SettingsStore::getInt(const std::string& key, int32_t def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : def;
}

float SettingsStore::getFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string SettingsStore::getString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

// Both bounds are inclusive, and def is returned as given, without a range check of its own. With
// a range of 0 to 100 and def 50, a stored 100 is returned, while 150 gives 50 and one log line.
template <class T>
T SettingsStore::checked(const std::string& key, T def, T min, T max) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const T* v = std::get_if<T>(&it->second);
    // Comparisons are false for NaN, so a NaN fails the range as well.
    if (v && *v >= min && *v <= max) return *v;
    // insert() yields true only the first time a key is added, which keeps a read repeated every
    // frame from flooding the log.
    if (reported_.insert(key).second)
        Log::error("SettingsStore: \"" + key + "\" holds " + (v ? describe(*v) : std::string("a value of another type")) +
                   ", outside " + describe(min) + " to " + describe(max) + "; using " + describe(def));
    return def;
}

int32_t SettingsStore::getInt(const std::string& key, int32_t def, int32_t min, int32_t max) const {
    return checked(key, def, min, max);
}

float SettingsStore::getFloat(const std::string& key, float def, float min, float max) const {
    return checked(key, def, min, max);
}

void SettingsStore::deleteKey(const std::string& key) {
    // An absent key needs no mark. A key set and deleted between two saves stays marked, and its
    // DELETE then simply matches no row.
    if (values_.erase(key) > 0) dirty_.insert(key);
    reported_.erase(key);
}

void SettingsStore::deleteAll() {
    values_.clear();
    // The wipe covers these earlier marks; keys set from here on are marked afresh and written
    // after it.
    dirty_.clear();
    reported_.clear();
    wipePending_ = true;
}

// Leaves the pending marks alone, since the transaction may run it a second time after a full disk
// and must then write the same rows.
bool SettingsStore::write(sqlite3* db) const {
    if (wipePending_) {
        SqliteStatement wipe(db, "DELETE FROM settings");
        if (wipe.step() != SQLITE_DONE) return false;
    }
    SqliteStatement upsert(db, "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)");
    SqliteStatement remove(db, "DELETE FROM settings WHERE key = ?1");
    if (!upsert.ok() || !remove.ok()) return false;
    for (const std::string& key : dirty_) {
        auto it = values_.find(key);
        // A marked key that is missing from the map was deleted. In both statements ?1 is the key.
        SqliteStatement& stmt = it == values_.end() ? remove : upsert;
        stmt.bind(1, key);
        if (it != values_.end()) {
            const Value& v = it->second;
            if (const auto* i = std::get_if<int32_t>(&v)) {
                stmt.bind(2, int64_t{kInt});
                stmt.bind(3, int64_t{*i});
            } else if (const auto* f = std::get_if<float>(&v)) {
                stmt.bind(2, int64_t{kFloat});
                stmt.bind(3, double{*f});
            } else {
                stmt.bind(2, int64_t{kString});
                stmt.bind(3, std::get<std::string>(v));
            }
        }
        const int rc = stmt.step();
        // Reset before the result is judged, so the same statement can be bound again for the next
        // key.
        stmt.reset();
        if (rc != SQLITE_DONE) return false;
    }
    return true;
}

bool SettingsStore::save() {
    if (!file_->transaction([this](sqlite3* db) { return write(db); })) return false;
    dirty_.clear();
    wipePending_ = false;
    return true;
}

} // namespace engine
