#include "platform/secure_prefs/SecurePrefs.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/SqliteFile.h"
#include "engine/storage/SqliteStatement.h"

#include <sodium.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <sys/stat.h>

namespace platform {

namespace {

// The second step adds a table limited to one row by CHECK (id = 1), so each save replaces the
// check tag instead of adding another.
constexpr std::array<std::string_view, 2> kMigrations = {
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL, tag BLOB NOT NULL) WITHOUT ROWID",
    "CREATE TABLE keycheck (id INTEGER PRIMARY KEY CHECK (id = 1), tag BLOB NOT NULL)",
};

// The message of the check tag. Its last byte (2) ends no entry's message (those end in 0 or 1).
constexpr std::string_view kCheckMessage{"secure_prefs key check\x02", 23};

std::unique_ptr<SecurePrefs>& sharedSlot() {
    static std::unique_ptr<SecurePrefs> prefs;
    return prefs;
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The key file's name beside the store moved aside: the same ".corrupt-<n>" when it is free.
std::string keyAsideName(const std::string& keyPath, const std::string& storePath, const std::string& storeAside) {
    // For example, a store "d/secure_prefs.db" moved to "d/secure_prefs.db.corrupt-2" leaves the
    // suffix ".corrupt-2", which goes on the key's name too. min() keeps the offset within the
    // string, since substr() throws beyond its end. With both store names empty the suffix is
    // empty and the loop below numbers from 1.
    std::string name = keyPath + storeAside.substr(std::min(storePath.size(), storeAside.size()));
    for (int n = 1; name == keyPath || exists(name); ++n) name = keyPath + ".corrupt-" + std::to_string(n);
    return name;
}

engine::SqliteFile::Options storeOptions() {
    engine::SqliteFile::Options options;
    // The entries are what is worth keeping; a check tag alone is an empty store.
    options.anyRow = "SELECT 1 FROM prefs LIMIT 1";
    return options;
}

} // namespace

SecurePrefs::SecurePrefs(std::string folder)
    : key_(folder + "/secure_prefs.key"),
      file_(std::make_unique<engine::SqliteFile>(folder + "/secure_prefs.db", "SecurePrefs", kMigrations,
                                                 [this](sqlite3* db) { return load(db); }, storeOptions())) {
    pairKeyAndStore();
}

SecurePrefs::~SecurePrefs() = default;

SecurePrefs& SecurePrefs::shared() {
    // Opened on first use. resetShared() destroys the object, so references taken earlier must not
    // be used after it, and changes not yet saved are lost.
    auto& prefs = sharedSlot();
    if (!prefs) prefs = std::make_unique<SecurePrefs>(engine::Application::dataPath());
    return *prefs;
}

void SecurePrefs::resetShared() { sharedSlot().reset(); }

SecurePrefs::Tag SecurePrefs::tagFor(const std::string& key, bool v) const {
    // The message is the key's bytes and then one value byte; the value byte is always last,
    // so no two (key, value) pairs give the same message.
    std::vector<unsigned char> message(key.begin(), key.end());
    // Key "a" with true gives the bytes 0x61 0x01, and with false 0x61 0x00. As the name and the
    // value are both signed, a tag copied to another row or kept beside a flipped value does not
    // verify.
    message.push_back(v ? 1 : 0);
    Tag tag{};
    crypto_auth_hmacsha256(tag.data(), message.data(), message.size(), key_.data());
    return tag;
}

SecurePrefs::Tag SecurePrefs::checkTag() const {
    Tag tag{};
    crypto_auth_hmacsha256(tag.data(), reinterpret_cast<const unsigned char*>(kCheckMessage.data()),
                           kCheckMessage.size(), key_.data());
    return tag;
}

bool SecurePrefs::load(sqlite3* db) {
    engine::SqliteStatement rows(db, "SELECT key, value, tag FROM prefs");
    if (!rows.ok()) return false;
    std::vector<StoredEntry> loaded;
    int rc;
    while ((rc = rows.step()) == SQLITE_ROW) {
        // Only an exact 0 or 1 with a tag of the right size can verify; anything else was
        // not written by us: it keeps an all-zero tag, which no key gives, and reads as absent.
        StoredEntry entry{std::string(rows.columnText(0)), false, {}};
        const int64_t value = rows.columnType(1) == SQLITE_INTEGER ? rows.columnInt(1) : -1;
        const std::string_view tag = rows.columnType(2) == SQLITE_BLOB ? rows.columnBlob(2) : std::string_view();
        if ((value == 0 || value == 1) && tag.size() == crypto_auth_hmacsha256_BYTES) {
            entry.value = value == 1;
            std::copy(tag.begin(), tag.end(), entry.tag.begin());
        }
        loaded.push_back(std::move(entry));
    }
    if (rc != SQLITE_DONE) return false;
    // A store read as it is may predate the check tag's table.
    std::optional<Tag> check;
    engine::SqliteStatement hasCheck(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'keycheck'");
    if (hasCheck.step() == SQLITE_ROW) {
        engine::SqliteStatement read(db, "SELECT tag FROM keycheck WHERE id = 1");
        rc = read.step();
        if (rc == SQLITE_ROW) {
            // A tag of the wrong size stays all zeros, which no key gives.
            check = Tag{};
            const std::string_view tag = read.columnBlob(0);
            if (tag.size() == check->size()) std::copy(tag.begin(), tag.end(), check->begin());
        } else if (rc != SQLITE_DONE) {
            return false;
        }
    }
    stored_ = std::move(loaded);
    storedCheck_ = check;
    return true;
}

bool SecurePrefs::keyBelongs() const {
    if (storedCheck_) return sodium_memcmp(checkTag().data(), storedCheck_->data(), storedCheck_->size()) == 0;
    // A store saved before the check tag existed: the key belongs when anything verifies.
    // (Malformed rows carry no tag and say nothing of the key.)
    const bool tagged = std::any_of(stored_.begin(), stored_.end(), [](const StoredEntry& e) { return e.tag != Tag{}; });
    return !tagged || std::any_of(stored_.begin(), stored_.end(), [this](const StoredEntry& e) {
               return sodium_memcmp(tagFor(e.key, e.value).data(), e.tag.data(), e.tag.size()) == 0;
           });
}

// For a writable store whose entries or check tag cannot be used with the key at hand. The store
// moves first because the key file's new name takes its suffix from the name the store was given.
void SecurePrefs::startNewPair(const std::string& why) {
    const std::string storePath = file_->path();
    const std::string storeAside = file_->moveAsideAndStartEmpty();
    std::string keyAside;
    // With no key file there is nothing to move, and keyAside stays empty so that the log line
    // leaves it out.
    if (key_.state() != InstallKey::State::Missing) {
        keyAside = keyAsideName(key_.path(), storePath, storeAside);
        if (std::rename(key_.path().c_str(), keyAside.c_str()) != 0) keyAside = "(could not move it)";
    }
    engine::Log::error("SecurePrefs: " + why + "; moved " + storePath + " to " + storeAside +
                       (keyAside.empty() ? "" : " and the key file to " + keyAside) + ", starting a new pair");
    if (!key_.create())
        engine::Log::error("SecurePrefs: could not write the key file " + key_.path() + " (" + std::strerror(errno) +
                           "); nothing will be saved");
}

void SecurePrefs::pairKeyAndStore() {
    if (sodium_init() < 0) {
        engine::Log::error("SecurePrefs: libsodium could not start; nothing will be saved");
        key_.makeSessionKey();
        stored_.clear();
        return;
    }
    using State = InstallKey::State;
    // A store that is never written (a read-only folder) cannot be moved either: without its
    // key its entries just read as absent.
    const bool writable = file_->isOpen() && !file_->isReadOnly();
    const bool empty = stored_.empty() && !storedCheck_;
    const std::string& keyPath = key_.path();
    const auto createKey = [&] {
        if (!key_.create())
            engine::Log::error("SecurePrefs: could not write the key file " + keyPath + " (" + std::strerror(errno) +
                               "); nothing will be saved");
    };
    switch (key_.state()) {
    case State::Unreadable:
        // The file may well hold the real key: leave it alone and keep a session-only key.
        engine::Log::error("SecurePrefs: could not read the key file " + keyPath + " (" + key_.why() +
                           "); nothing will be saved");
        key_.makeSessionKey();
        break;
    case State::Read:
        if (keyBelongs()) break;
        if (writable) startNewPair("the key file " + keyPath + " does not belong to " + file_->path());
        else engine::Log::error("SecurePrefs: the key file " + keyPath + " does not belong to " + file_->path() +
                                "; its entries read as absent");
        break;
    case State::Missing:
        if (file_->isReadOnly()) key_.makeSessionKey();
        else if (!empty && writable) startNewPair("the key file " + keyPath + " is missing");
        else {
            engine::Log::info("SecurePrefs: making a new install key");
            createKey();
        }
        break;
    case State::Damaged:
        if (file_->isReadOnly()) {
            key_.makeSessionKey();
        } else if (!empty && writable) {
            startNewPair("the key file " + keyPath + " is damaged (" + key_.why() + ")");
        } else {
            const std::string aside = keyAsideName(keyPath, "", "");
            const bool moved = std::rename(keyPath.c_str(), aside.c_str()) == 0;
            engine::Log::error("SecurePrefs: the key file " + keyPath + " is damaged (" + key_.why() + "); " +
                               (moved ? "moved it to " + aside + " and making a new key" : "making a new key"));
            createKey();
        }
        break;
    }
    values_.clear();
    int refused = 0;
    std::string firstRefused;
    for (const StoredEntry& e : stored_) {
        if (sodium_memcmp(tagFor(e.key, e.value).data(), e.tag.data(), e.tag.size()) == 0) values_[e.key] = e.value;
        else if (refused++ == 0) firstRefused = e.key;
    }
    // Under a key that belongs, an entry that does not verify was changed by hand.
    if (refused > 0 && keyBelongs())
        engine::Log::error(firstRefused + ": the stored entry does not verify, read as absent" +
                           (refused > 1 ? " (and " + std::to_string(refused - 1) + " more)" : std::string()));
}

void SecurePrefs::setBool(const std::string& key, bool v) {
    // The change is visible to getBool() at once but reaches the file with the next save().
    // Setting a key twice leaves one entry in dirty_, and the last value is written.
    values_[key] = v;
    dirty_.insert(key);
}

bool SecurePrefs::getBool(const std::string& key, bool def) const {
    auto it = values_.find(key);
    return it == values_.end() ? def : it->second;
}

bool SecurePrefs::hasKey(const std::string& key) const { return values_.contains(key); }

std::vector<std::pair<std::string, bool>> SecurePrefs::entries() const {
    std::vector<std::pair<std::string, bool>> out(values_.begin(), values_.end());
    std::sort(out.begin(), out.end());
    return out;
}

void SecurePrefs::deleteAll() {
    values_.clear();
    // write() looks up each dirty key with values_.at(), which throws for a missing one, so the
    // two must be cleared together.
    dirty_.clear();
    wipePending_ = true;
}

bool SecurePrefs::write(sqlite3* db) const {
    // A fresh file that took the place of one that went away gets every entry.
    const bool whole = file_->wholeWriteNeeded();
    if (wipePending_ && !whole) {
        engine::SqliteStatement wipe(db, "DELETE FROM prefs");
        if (wipe.step() != SQLITE_DONE) return false;
    }
    engine::SqliteStatement upsert(db, "INSERT OR REPLACE INTO prefs (key, value, tag) VALUES (?1, ?2, ?3)");
    if (!upsert.ok()) return false;
    const auto put = [&](const std::string& key, bool v) {
        const Tag tag = tagFor(key, v);
        upsert.bind(1, key);
        upsert.bind(2, int64_t{v ? 1 : 0});
        upsert.bindBlob(3, tag.data(), static_cast<int>(tag.size()));
        const int rc = upsert.step();
        upsert.reset();
        return rc == SQLITE_DONE;
    };
    if (whole) {
        for (const auto& [key, v] : values_)
            if (!put(key, v)) return false;
    } else {
        for (const std::string& key : dirty_)
            if (!put(key, values_.at(key))) return false;
    }
    // The check tag goes with every save, so a store with entries always says whose key it is.
    const Tag check = checkTag();
    engine::SqliteStatement keycheck(db, "INSERT OR REPLACE INTO keycheck (id, tag) VALUES (1, ?1)");
    keycheck.bindBlob(1, check.data(), static_cast<int>(check.size()));
    return keycheck.step() == SQLITE_DONE;
}

bool SecurePrefs::save() {
    if (file_->isReadOnly()) return false;
    if (!key_.stored()) {
        engine::Log::error("SecurePrefs: save to " + file_->path() + " failed (no install key could be kept)");
        return false;
    }
    if (!file_->transaction([this](sqlite3* db) { return write(db); })) return false;
    // Cleared after the commit alone; clearing earlier would lose track of changes that a failed
    // transaction did not write.
    dirty_.clear();
    wipePending_ = false;
    return true;
}

} // namespace platform
