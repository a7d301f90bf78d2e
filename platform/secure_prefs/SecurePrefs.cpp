#include "platform/secure_prefs/SecurePrefs.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/SqliteFile.h"
#include "engine/storage/SqliteStatement.h"

#include <sodium.h>
#include <sqlite3.h>

#include <string_view>
#include <vector>

namespace platform {

namespace {

constexpr std::array<std::string_view, 1> kMigrations = {
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL, tag BLOB NOT NULL) WITHOUT ROWID",
};

std::unique_ptr<SecurePrefs>& sharedSlot() {
    static std::unique_ptr<SecurePrefs> prefs;
    return prefs;
}

} // namespace

SecurePrefs::SecurePrefs(std::string folder)
    : key_(folder + "/secure_prefs.key"),
      file_(std::make_unique<engine::SqliteFile>(folder + "/secure_prefs.db", "SecurePrefs", kMigrations,
                                                 [this](sqlite3* db) { return load(db); })) {}

SecurePrefs::~SecurePrefs() = default;

SecurePrefs& SecurePrefs::shared() {
    auto& prefs = sharedSlot();
    if (!prefs) prefs = std::make_unique<SecurePrefs>(engine::Application::dataPath());
    return *prefs;
}

void SecurePrefs::resetShared() { sharedSlot().reset(); }

SecurePrefs::Tag SecurePrefs::tagFor(const std::string& key, bool v) const {
    // The message is the key's bytes and then one value byte; the value byte is always last,
    // so no two (key, value) pairs give the same message.
    std::vector<unsigned char> message(key.begin(), key.end());
    message.push_back(v ? 1 : 0);
    Tag tag{};
    crypto_auth_hmacsha256(tag.data(), message.data(), message.size(), key_.data());
    return tag;
}

bool SecurePrefs::load(sqlite3* db) {
    engine::SqliteStatement rows(db, "SELECT key, value, tag FROM prefs");
    if (!rows.ok()) return false;
    std::unordered_map<std::string, bool> loaded;
    int rc;
    while ((rc = rows.step()) == SQLITE_ROW) {
        // Only an exact 0 or 1 with a tag of the right size can verify; anything else was
        // not written by us and reads as absent.
        if (rows.columnType(1) != SQLITE_INTEGER || rows.columnType(2) != SQLITE_BLOB) continue;
        const int64_t value = rows.columnInt(1);
        const std::string_view tag = rows.columnBlob(2);
        if ((value != 0 && value != 1) || tag.size() != crypto_auth_hmacsha256_BYTES) continue;
        std::string key(rows.columnText(0));
        const Tag expected = tagFor(key, value == 1);
        if (sodium_memcmp(expected.data(), tag.data(), expected.size()) == 0) loaded[std::move(key)] = value == 1;
    }
    if (rc != SQLITE_DONE) return false;
    values_ = std::move(loaded);
    return true;
}

void SecurePrefs::setBool(const std::string& key, bool v) {
    values_[key] = v;
    dirty_.insert(key);
}

bool SecurePrefs::getBool(const std::string& key, bool def) const {
    auto it = values_.find(key);
    return it == values_.end() ? def : it->second;
}

bool SecurePrefs::hasKey(const std::string& key) const { return values_.contains(key); }

void SecurePrefs::deleteAll() {
    values_.clear();
    dirty_.clear();
    wipePending_ = true;
}

bool SecurePrefs::write(sqlite3* db) const {
    if (wipePending_) {
        engine::SqliteStatement wipe(db, "DELETE FROM prefs");
        if (wipe.step() != SQLITE_DONE) return false;
    }
    engine::SqliteStatement upsert(db, "INSERT OR REPLACE INTO prefs (key, value, tag) VALUES (?1, ?2, ?3)");
    if (!upsert.ok()) return false;
    for (const std::string& key : dirty_) {
        const bool v = values_.at(key);
        const Tag tag = tagFor(key, v);
        upsert.bind(1, key);
        upsert.bind(2, int64_t{v ? 1 : 0});
        upsert.bindBlob(3, tag.data(), static_cast<int>(tag.size()));
        const int rc = upsert.step();
        upsert.reset();
        if (rc != SQLITE_DONE) return false;
    }
    return true;
}

bool SecurePrefs::save() {
    if (!key_.stored()) {
        engine::Log::error("SecurePrefs: save to " + file_->path() + " failed (no install key could be kept)");
        return false;
    }
    if (!file_->transaction([this](sqlite3* db) { return write(db); })) return false;
    dirty_.clear();
    wipePending_ = false;
    return true;
}

} // namespace platform
