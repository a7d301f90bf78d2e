#pragma once
// The stored-settings store: typed values (32-bit integer, 32-bit float, string) by key.
// Writes are visible at once and reach the disk on save(), all pending changes in one
// transaction; a process that ends before save() loses them. A damaged file is replaced by its
// last good copy, or moved aside when that is damaged too, and a row of a type the store does
// not know is skipped (SqliteFile says how). Settings are read with a range: a stored value
// outside it falls back to the default.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;

namespace engine {

class SqliteFile;

class SettingsStore {
public:
    // Opens or creates the database at dbPath.
    explicit SettingsStore(std::string dbPath);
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

    // Writes every change since the last successful save in one transaction. False (and an
    // error line) when the write failed; the changes then stay pending for the next save.
    bool save();

private:
    using Value = std::variant<int32_t, float, std::string>;

    void set(const std::string& key, Value v);
    bool load(sqlite3* db);
    bool write(sqlite3* db) const;
    template <class T>
    T checked(const std::string& key, T def, T min, T max) const;

    std::unordered_map<std::string, Value> values_;
    // Keys changed or deleted since the last save; deleteAll is a wipe before them.
    std::unordered_set<std::string> dirty_;
    bool wipePending_ = false;
    // Keys whose stored value a checked read has already reported.
    mutable std::unordered_set<std::string> reported_;
    std::unique_ptr<SqliteFile> file_;
};

} // namespace engine
