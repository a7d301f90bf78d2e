#pragma once
// The tamper-resistant store: boolean values by key. Each entry is stored with an
// HMAC-SHA256 tag over its key and value, made with the install's own key; an entry whose tag
// does not verify (edited by hand, or copied from another install) reads as absent.
// Writes are visible at once and reach the disk on save(), all in one transaction.
#include "platform/secure_prefs/InstallKey.h"

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

struct sqlite3;

namespace engine {
class SqliteFile;
}

namespace platform {

class SecurePrefs {
public:
    // Uses folder/"secure_prefs.db" and folder/"secure_prefs.key".
    explicit SecurePrefs(std::string folder);
    ~SecurePrefs();
    SecurePrefs(const SecurePrefs&) = delete;
    SecurePrefs& operator=(const SecurePrefs&) = delete;

    // The process store in Application::dataPath(), opened on first use.
    static SecurePrefs& shared();
    // Closes the process store without saving; the next shared() opens it again.
    static void resetShared();

    void setBool(const std::string& key, bool v);
    bool getBool(const std::string& key, bool def = false) const;
    bool hasKey(const std::string& key) const;
    void deleteAll();

    // Writes every change since the last successful save in one transaction. False (and an
    // error line) when nothing could be written.
    bool save();

private:
    using Tag = std::array<unsigned char, 32>;

    Tag tagFor(const std::string& key, bool v) const;
    bool load(sqlite3* db);
    bool write(sqlite3* db) const;

    InstallKey key_; // before file_: loading verifies with it
    std::unordered_map<std::string, bool> values_;
    std::unordered_set<std::string> dirty_;
    bool wipePending_ = false;
    std::unique_ptr<engine::SqliteFile> file_;
};

} // namespace platform
