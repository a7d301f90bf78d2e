/*
 * Keeps settings in a map in memory and brings an SQLite table into line with it on save. Loading
 * fills the map from the table; setters and deletions change the map and list the touched entries
 * as dirty, and getters read the map alone. Saving runs the pending wipe, then the dirty entries,
 * in one transaction, and clears the pending state once that has succeeded, so a failed save can
 * be repeated. The dirty list holds pointers into the map, so whatever removes entries from the
 * map must clean up the list as well.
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
#include <utility>

namespace engine {

namespace {

// The type column: which alternative of the value the row holds.
enum StoredType : int64_t { kInt = 0, kFloat = 1, kString = 2 };

// Schema versions in order; entry i takes the file from version i to i + 1.
constexpr std::array<std::string_view, 1> kMigrations = {
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
};

// The two overloads let the checked template print either number type; the float one spells out
// the values that are not finite itself.
std::string describe(int32_t v) { return std::to_string(v); }
std::string describe(float v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    return numberToText(v);
}

// The static inside a function is built on first use, so it does not depend on the order in which
// other statics start. Resetting the slot leaves references from an earlier shared() dangling.
std::unique_ptr<SettingsStore>& sharedSlot() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

SqliteFile::Options storeOptions(SettingsStore::Clock clock) {
    SqliteFile::Options options;
    options.anyRow = "SELECT 1 FROM settings LIMIT 1";
    options.clock = std::move(clock);
    return options;
}

} // namespace

// The load callback captures this, which holds because the store cannot be copied or moved. file_
// is the last member declared, so the map and the dirty list exist before it is built and outlive
// it.
SettingsStore::SettingsStore(std::string dbPath, Clock clock)
    : file_(std::make_unique<SqliteFile>(std::move(dbPath), "SettingsStore", kMigrations,
                                         [this](sqlite3* db) { return load(db); }, storeOptions(std::move(clock)))) {}

// Defined here because destroying the unique_ptr member needs SqliteFile to be a complete type,
// and the header just declares it.
SettingsStore::~SettingsStore() = default;

SettingsStore& SettingsStore::shared() {
    auto& store = sharedSlot();
    if (!store) store = std::make_unique<SettingsStore>(Application::dataPath() + "/settings.db");
    return *store;
}

void SettingsStore::resetShared() { sharedSlot().reset(); }

// Reads into a local map and swaps it in at the end, so a read that fails half way returns false
// with the values in memory untouched.
bool SettingsStore::load(sqlite3* db) {
    SqliteStatement rows(db, "SELECT key, type, value FROM settings");
    if (!rows.ok()) return false;
    std::unordered_map<std::string, Entry> loaded;
    int skipped = 0;
    std::string firstSkipped;
    int rc;
    while ((rc = rows.step()) == SQLITE_ROW) {
        std::string key(rows.columnText(0));
        // Asked before the value is fetched, since SQLite leaves a column's type undefined once a
        // read has converted it.
        const int valueType = rows.columnType(2);
        const int64_t type = rows.columnInt(1);
        if (type == kInt && valueType == SQLITE_INTEGER) {
            // Beyond 32 bits it is no value we wrote: it reads as the nearest end, out of any range.
            const int64_t v = rows.columnInt(2);
            loaded[key].value = static_cast<int32_t>(
                std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
        } else if (type == kFloat && (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
            // An integer under the float type is accepted too and converted.
            const double v = rows.columnDouble(2);
            // Beyond the float range it reads as an infinity, which no checked read accepts.
            constexpr float kInf = std::numeric_limits<float>::infinity();
            // Checked before the cast, because converting a double outside the float range is
            // undefined. For example 1e39 is above the largest float, about 3.4e38, and becomes
            // infinity, while -1e39 becomes minus infinity.
            const bool fits = std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max());
            loaded[key].value = fits ? static_cast<float>(v) : (v < 0 ? -kInf : kInf);
        } else if (type == kString && valueType == SQLITE_TEXT) {
            loaded[key].value = std::string(rows.columnText(2));
        } else {
            // Not a row we wrote: skipped, and every other setting is kept.
            if (skipped++ == 0) firstSkipped = key;
        }
    }
    // The loop also ends on an error; anything but SQLITE_DONE means the rows were not all read.
    if (rc != SQLITE_DONE) return false;
    if (skipped > 0)
        Log::error("SettingsStore: skipped " + std::to_string(skipped) + (skipped == 1 ? " row" : " rows") +
                   " of an unknown type or value (the first under \"" + firstSkipped + "\")");
    values_ = std::move(loaded);
    // The pointers in it led to entries of the map just replaced.
    dirty_.clear();
    return true;
}

void SettingsStore::markDirty(Slot& slot) {
    // Before the early return, so that writing a key again lets a checked read report it anew even
    // while the entry is still dirty.
    slot.second.reported = false;
    if (slot.second.dirty) return;
    slot.second.dirty = true;
    dirty_.push_back(&slot); // unordered_map nodes stay where they are until erased
}

template <class T>
void SettingsStore::set(const std::string& key, const T& v) {
    // Finds the entry or makes an empty one. A key deleted since the last save still has its
    // entry, so setting it turns the pending delete into an upsert.
    Slot& slot = *values_.try_emplace(key).first;
    // A string set again over a string reuses its storage.
    if (T* held = std::get_if<T>(&slot.second.value)) *held = v;
    else slot.second.value = v;
    markDirty(slot);
}

void SettingsStore::setInt(const std::string& key, int32_t v) { set(key, v); }
void SettingsStore::setFloat(const std::string& key, float v) { set(key, v); }
void SettingsStore::setString(const std::string& key, const std::string& v) { set(key, v); }

// An entry waiting for its deletion to be saved counts as absent, which keeps hasKey and the
// getters in agreement with deleteKey before any save.
const SettingsStore::Entry* SettingsStore::find(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end() || std::holds_alternative<std::monostate>(it->second.value)) return nullptr;
    return &it->second;
}

bool SettingsStore::hasKey(const std::string& key) const { return find(key) != nullptr; }

std::vector<SettingsStore::Row> SettingsStore::rows() const {
    std::vector<Row> out;
    // A deleted entry holds monostate, matches none of the three types and is left out.
    for (const auto& [key, entry] : values_) {
        if (auto* i = std::get_if<int32_t>(&entry.value)) out.push_back({key, *i});
        else if (auto* f = std::get_if<float>(&entry.value)) out.push_back({key, *f});
        else if (auto* s = std::get_if<std::string>(&entry.value)) out.push_back({key, *s});
    }
    std::sort(out.begin(), out.end(), [](const Row& a, const Row& b) { return a.key < b.key; });
    return out;
}

int32_t SettingsStore::getInt(const std::string& key, int32_t def) const {
    const Entry* e = find(key);
    const auto* v = e ? std::get_if<int32_t>(&e->value) : nullptr;
    return v ? *v : def;
}

float SettingsStore::getFloat(const std::string& key, float def) const {
    const Entry* e = find(key);
    const auto* v = e ? std::get_if<float>(&e->value) : nullptr;
    return v ? *v : def;
}

std::string SettingsStore::getString(const std::string& key, const std::string& def) const {
    const Entry* e = find(key);
    const auto* v = e ? std::get_if<std::string>(&e->value) : nullptr;
    return v ? *v : def;
}

// def is returned as it is, without being held to the range. With 12 stored, a read with default 5
// and range 0 to 10 logs one line and gives 5; later reads give 5 silently until the key is set
// again.
template <class T>
T SettingsStore::checked(const std::string& key, T def, T min, T max) const {
    const Entry* e = find(key);
    if (!e) return def;
    const T* v = std::get_if<T>(&e->value);
    // Comparisons are false for NaN, so a NaN fails the range as well.
    if (v && *v >= min && *v <= max) return *v;
    // exchange marks the entry as reported and tells whether it already was; the flag is mutable
    // because this is a const read.
    if (!std::exchange(e->reported, true))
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
    auto it = values_.find(key);
    if (it == values_.end() || std::holds_alternative<std::monostate>(it->second.value)) return;
    // The entry stays in the map, emptied, because write() needs its key for the DELETE; save()
    // erases it afterwards.
    it->second.value = std::monostate{};
    markDirty(*it);
}

void SettingsStore::deleteAll() {
    // Both go together, since dirty_ points into values_. Keys set after this are listed anew and
    // written after the wipe: deleteAll, then setting b, leaves b as the one row once saved.
    values_.clear();
    dirty_.clear();
    wipePending_ = true;
}

bool SettingsStore::write() const {
    if (file_->wholeWriteNeeded()) return writeWhole();
    if (wipePending_) {
        // A statement that could not be prepared comes back null and is treated as a failed step,
        // which fails the write.
        SqliteStatement* wipe = file_->kept("DELETE FROM settings");
        const int rc = wipe ? wipe->step() : SQLITE_MISUSE;
        if (wipe) wipe->reset();
        if (rc != SQLITE_DONE) return false;
    }
    SqliteStatement* upsert = file_->kept("INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)");
    SqliteStatement* remove = file_->kept("DELETE FROM settings WHERE key = ?1");
    if (!upsert || !remove) return false;
    for (const Slot* slot : dirty_) {
        const Value& v = slot->second.value;
        const bool deleted = std::holds_alternative<std::monostate>(v);
        // Both statements take the key as parameter 1; the delete has no others, so the value is
        // bound for the upsert alone.
        SqliteStatement& stmt = deleted ? *remove : *upsert;
        stmt.bind(1, slot->first);
        if (!deleted) bindValue(stmt, v);
        const int rc = stmt.step();
        // Reset before the result is looked at, so a failed step does not leave the kept statement
        // active for the next use.
        stmt.reset();
        if (rc != SQLITE_DONE) return false;
    }
    return true;
}

// Goes through values_ and not dirty_, as the unchanged settings are missing from a fresh file
// too. A pending wipe needs no statement: deleteAll has already emptied the map.
bool SettingsStore::writeWhole() const {
    // A fresh file: every value held, the deleted ones left out.
    SqliteStatement* upsert = file_->kept("INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)");
    if (!upsert) return false;
    for (const auto& [key, entry] : values_) {
        if (std::holds_alternative<std::monostate>(entry.value)) continue;
        upsert->bind(1, key);
        bindValue(*upsert, entry.value);
        const int rc = upsert->step();
        upsert->reset();
        if (rc != SQLITE_DONE) return false;
    }
    return true;
}

// The type written in parameter 2 must match what load() expects for the value in 3, or the row is
// skipped on reading. A float widens to double exactly, so it reads back as the same float.
// Deleted entries must be filtered out by the caller, as std::get throws on them.
void SettingsStore::bindValue(SqliteStatement& stmt, const Value& v) {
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

bool SettingsStore::save() {
    // On failure the flags, the list and the pending wipe stay as they are, so the next save tries
    // the same changes again.
    if (!file_->transaction([this](sqlite3*) { return write(); })) return false;
    for (Slot* slot : dirty_) {
        slot->second.dirty = false;
        // Erased through an iterator because the key lives inside the entry being destroyed. The
        // slot pointer dangles from here on, so the dirty flag is cleared first and the list right
        // after the loop.
        if (std::holds_alternative<std::monostate>(slot->second.value)) values_.erase(values_.find(slot->first));
    }
    dirty_.clear();
    wipePending_ = false;
    return true;
}

} // namespace engine
