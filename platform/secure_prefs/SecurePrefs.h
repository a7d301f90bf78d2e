#pragma once
// The tamper-resistant store: boolean values by key. Each entry is stored with an
// HMAC-SHA256 tag over its key and value, made with the install's own key; an entry whose tag
// does not verify (edited by hand, or copied from another install) reads as absent.
// A check tag stored beside the entries tells whether the key file belongs to the store: when
// it does not (the key file is damaged, missing or from elsewhere), the store and its key are
// moved aside together, with one log line, and a new pair starts; nothing is wiped.
// Writes are visible at once and reach the disk on save(), all in one transaction.
#include "platform/secure_prefs/InstallKey.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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
    // Every entry held now (unsaved writes included), in key order.
    std::vector<std::pair<std::string, bool>> entries() const;

    // Writes every change since the last successful save in one transaction. False (and an
    // error line) when nothing could be written; quietly false in a store that is never
    // written (a read-only folder, said once when it opened).
    bool save();

private:
    using Tag = std::array<unsigned char, 32>;
    struct StoredEntry {
        std::string key;
        bool value;
        Tag tag;
    };

    Tag tagFor(const std::string& key, bool v) const;
    Tag checkTag() const;
    bool load(sqlite3* db);
    bool write(sqlite3* db) const;
    // Settles which key signs the store, moving a store and key that do not belong together
    // aside, then takes the entries that verify.
    void pairKeyAndStore();
    bool keyBelongs() const;
    void startNewPair(const std::string& why);

    InstallKey key_;
    // As read from the file, before verification.
    std::vector<StoredEntry> stored_;
    std::optional<Tag> storedCheck_;
    std::unordered_map<std::string, bool> values_;
    std::unordered_set<std::string> dirty_;
    bool wipePending_ = false;
    std::unique_ptr<engine::SqliteFile> file_;
};

} // namespace platform
