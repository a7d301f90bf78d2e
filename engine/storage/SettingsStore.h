#pragma once
// The stored-settings store: typed values (32-bit integer, 32-bit float, string) by key.
// Writes are visible at once and reach the disk on save(), all pending changes in one
// transaction; a process that ends before save() loses them. A damaged file is replaced by its
// last good copy, or moved aside when that is damaged too, and a row of a type the store does
// not know is skipped (SqliteFile says how). Settings are read with a range: a stored value
// outside it falls back to the default.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

class SqliteFile;
class SqliteStatement;

class SettingsStore {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // Opens or creates the database at dbPath. clock: when its last good copy is due (empty:
    // the steady clock).
    explicit SettingsStore(std::string dbPath, Clock clock = {});
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The process store at Application::dataPath() + "/settings.db", opened on first use.
    static SettingsStore& shared();
    // Closes the process store without saving; the next shared() opens it again.
    static void resetShared();

    // A value of another type under the key is replaced.
    void setInt(const std::string& key, int32_t v);
    void setFloat(const std::string& key, float v);
    void setString(const std::string& key, const std::string& v);

    bool hasKey(const std::string& key) const;
    // Each getter returns def when the key is absent or holds a value of another type.
    int32_t getInt(const std::string& key, int32_t def = 0) const;
    float getFloat(const std::string& key, float def = 0.0f) const;
    std::string getString(const std::string& key, const std::string& def = "") const;
    // Checked reads: def also when the stored value is outside [min, max] or not finite (a NaN
    // or an infinity), with one error line per key until the key is written again.
    int32_t getInt(const std::string& key, int32_t def, int32_t min, int32_t max) const;
    float getFloat(const std::string& key, float def, float min, float max) const;

    void deleteKey(const std::string& key);
    void deleteAll();

    // Every value held now (unsaved writes included), in key order.
    struct Row {
        std::string key;
        std::variant<int32_t, float, std::string> value;
    };
    std::vector<Row> rows() const;

    // Writes every change since the last successful save in one transaction (everything, into
    // a fresh file that took the place of one that went away). False (and an error line, or
    // one StoreFaults line for a full disk, a read-only folder or a file that went away) when
    // the write failed; the changes then stay pending for the next save.
    bool save();

private:
    // monostate: deleted, until the next save takes the row away.
    using Value = std::variant<std::monostate, int32_t, float, std::string>;
    struct Entry {
        Value value;
        bool dirty = false;            // changed or deleted since the last save
        mutable bool reported = false; // a checked read has reported its stored value
    };

    using Slot = std::pair<const std::string, Entry>;

    template <class T>
    void set(const std::string& key, const T& v);
    void markDirty(Slot& slot);
    // The entry holding a value under key, or nullptr (absent or deleted).
    const Entry* find(const std::string& key) const;
    bool load(sqlite3* db);
    // The pending changes, through statements the file keeps.
    bool write() const;
    bool writeWhole() const;
    // Binds a value's type and value as parameters 2 and 3.
    static void bindValue(SqliteStatement& stmt, const Value& v);
    template <class T>
    T checked(const std::string& key, T def, T min, T max) const;

    // Each key written once per save: a key set again keeps its entry and string storage.
    std::unordered_map<std::string, Entry> values_;
    // The dirty entries in the order they changed (entries stay in place until erased).
    std::vector<Slot*> dirty_;
    // deleteAll is a wipe before the dirty entries.
    bool wipePending_ = false;
    std::unique_ptr<SqliteFile> file_;
};

} // namespace engine
