// A store never loses the world silently: a file removed, emptied or cut short between runs
// comes back from its last good copy with one line; one that goes away while the game runs is
// noticed at the next save, said once, and that save goes whole into a fresh file at the path.
// The copy follows the saves at most once a minute (a clock the test moves) and on request.
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "engine/storage/SqliteFile.h"
#include "engine/storage/StoreFaults.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using engine::SettingsStore;
namespace fs = std::filesystem;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The value under key in a file read straight through SQLite ("" when it has none).
std::string storedText(const std::string& path, const char* key) {
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(stmt) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

// A valid SQLite file of the store's shape with no rows in it.
void writeEmptyStore(const std::string& path) {
    fs::remove(path);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
                           "WITHOUT ROWID; PRAGMA user_version = 1",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

int linesWith(const engine::LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& line : log.lines())
        if (line.text.find(text) != std::string::npos) ++n;
    return n;
}

struct Loss {
    const char* name;
    std::function<void(const std::string& path)> damage;
    const char* says; // the one line, after the path
};

const Loss kBetweenRuns[] = {
    {"Removed", [](const std::string& p) { fs::remove(p); }, "is missing; restored its last good copy"},
    {"TruncatedToZero", [](const std::string& p) { fs::resize_file(p, 0); }, "is empty; restored its last good copy"},
    {"ReplacedByAnEmptyStore", writeEmptyStore, "holds no rows; restored its last good copy"},
    {"ReplacedByANewDatabase",
     [](const std::string& p) {
         fs::remove(p);
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE other (x)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
     },
     "holds no rows; restored its last good copy"},
};

class StoreLostBetweenRuns : public ::testing::TestWithParam<Loss> {};

TEST_P(StoreLostBetweenRuns, ComesBackFromItsLastGoodCopyWithOneLine) {
    testing_support::TempDir dir;
    const std::string path = dir.file("settings.db");
    {
        SettingsStore first(path); // a first start: nothing said, the first save makes the copy
        first.setString("PlayerPos", "1|2|3");
        ASSERT_TRUE(first.save());
    }
    GetParam().damage(path);
    engine::LogCapture log;
    SettingsStore store(path);
    EXPECT_EQ(store.getString("PlayerPos"), "1|2|3");
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_EQ(linesWith(log, path + " " + GetParam().says), 1);
}

INSTANTIATE_TEST_SUITE_P(Losses, StoreLostBetweenRuns, ::testing::ValuesIn(kBetweenRuns),
                         [](const ::testing::TestParamInfo<Loss>& p) { return std::string(p.param.name); });

// Nothing is said where there is nothing to bring back: a first start, an empty store beside an
// empty copy.
TEST(StoreLostBetweenRuns, AFirstStartAndAnEmptyCopySayNothing) {
    testing_support::TempDir dir;
    const std::string path = dir.file("settings.db");
    engine::LogCapture log;
    { SettingsStore first(path); }
    writeEmptyStore(path + ".backup");
    { SettingsStore again(path); }
    fs::remove(path);
    { SettingsStore removed(path); }
    EXPECT_EQ(log.errorCount(), 0);
}

const Loss kWhileRunning[] = {
    {"Removed", [](const std::string& p) { fs::remove(p); }, "it was removed"},
    {"RemovedWithItsWalAndShm",
     [](const std::string& p) {
         for (const char* f : {"", "-wal", "-shm"}) fs::remove(p + f);
     },
     "it was removed"},
    {"TruncatedToZero", [](const std::string& p) { fs::resize_file(p, 0); }, "it was cut short"},
    {"WalTruncatedToZero", [](const std::string& p) { fs::resize_file(p + "-wal", 0); }, "its WAL was cut short"},
    {"WalRemoved", [](const std::string& p) { fs::remove(p + "-wal"); }, "its WAL was removed"},
    {"ReplacedByAnotherFile",
     [](const std::string& p) {
         fs::remove(p);
         std::ofstream(p, std::ios::binary) << "not ours";
     },
     "it was replaced by another file"},
    {"ReplacedByAnEmptyStore", writeEmptyStore, "it was replaced by another file"},
};

class StoreLostWhileRunning : public ::testing::TestWithParam<Loss> {};

TEST_P(StoreLostWhileRunning, TheNextSaveSaysSoOnceAndGoesWholeIntoAFreshFile) {
    testing_support::TempDir dir;
    const std::string path = dir.file("settings.db");
    engine::StoreFaults::takeUnshown();
    {
        SettingsStore store(path);
        store.setString("PlayerPos", "1|2|3");
        store.setFloat("odometr", 12.5f);
        ASSERT_TRUE(store.save());
        store.setString("Car0", "4|5|6#0|0|0");
        ASSERT_TRUE(store.save()); // the WAL holds a commit the file does not

        GetParam().damage(path);
        engine::LogCapture log;
        store.setString("PlayerPos", "7|8|9");
        EXPECT_TRUE(store.save());
        EXPECT_EQ(linesWith(log, path + " went away while the game ran (" + GetParam().says + ")"), 1);
        EXPECT_EQ(engine::StoreFaults::takeUnshown(), engine::StoreFault::StoreGone) << "one notice for the player";
        store.setFloat("odometr", 13.0f);
        EXPECT_TRUE(store.save());
        EXPECT_EQ(log.errorCount(), 1) << "said once";
        EXPECT_EQ(engine::StoreFaults::takeUnshown(), std::nullopt);
    }
    // Everything the game held is on disk, not only what changed since the damage.
    SettingsStore reopened(path);
    EXPECT_EQ(reopened.getString("PlayerPos"), "7|8|9");
    EXPECT_EQ(reopened.getFloat("odometr"), 13.0f);
    EXPECT_EQ(reopened.getString("Car0"), "4|5|6#0|0|0");
}

INSTANTIATE_TEST_SUITE_P(Losses, StoreLostWhileRunning, ::testing::ValuesIn(kWhileRunning),
                         [](const ::testing::TestParamInfo<Loss>& p) { return std::string(p.param.name); });

// A file put in the store's place is kept aside whole, never written over.
TEST(StoreLostWhileRunning, AFileInTheStoresPlaceIsKeptAside) {
    testing_support::TempDir dir;
    const std::string path = dir.file("settings.db");
    SettingsStore store(path);
    store.setInt("muteToggle", 1);
    ASSERT_TRUE(store.save());
    fs::remove(path);
    std::ofstream(path, std::ios::binary) << "the player's own file";
    store.setInt("muteToggle", 0);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(readFile(path + ".corrupt-1"), "the player's own file");
}

// The copy follows the saves at most once a minute of the store's clock, at once when a save
// empties the store, and whenever it is asked for after a save.
TEST(LastGoodCopy, FollowsTheSavesAtMostOnceAMinute) {
    testing_support::TempDir dir;
    const std::string path = dir.file("settings.db");
    const std::string copy = path + ".backup";
    auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    SettingsStore store(path, [&] { return now; });
    const auto saveAt = [&](std::chrono::seconds after, const char* value) {
        now += after;
        store.setString("PlayerPos", value);
        EXPECT_TRUE(store.save());
        return storedText(copy, "PlayerPos");
    };
    struct Step {
        std::chrono::seconds after;
        const char* saved;
        const char* copied;
    } steps[] = {
        {std::chrono::seconds(0), "a", "a"},  // the first save of a first start
        {std::chrono::seconds(30), "b", "a"}, // within the minute
        {std::chrono::seconds(29), "c", "a"},
        {std::chrono::seconds(1), "d", "d"},  // a minute after the copy
        {std::chrono::seconds(59), "e", "d"},
    };
    for (const Step& s : steps) EXPECT_EQ(saveAt(s.after, s.saved), s.copied) << "after saving " << s.saved;
    engine::SqliteFile::keepLastGoodCopies(); // the way out of a scene
    EXPECT_EQ(storedText(copy, "PlayerPos"), "e");
    store.deleteAll();
    ASSERT_TRUE(store.save());
    EXPECT_EQ(storedText(copy, "PlayerPos"), "") << "a store the player cleared takes its copy with it";
}

} // namespace

// A store whose WAL SQLite cuts back after each checkpoint (a size limit) finds it shorter than
// before a save without anyone having touched it: that is never taken for a loss.
TEST(StoreLostWhileRunning, AWalCutBackBySqliteItselfIsNoLoss) {
    testing_support::TempDir dir;
    const std::string path = dir.file("outbox.db");
    static constexpr std::string_view kSchema[] = {"CREATE TABLE rows (id INTEGER PRIMARY KEY, body BLOB)"};
    engine::SqliteFile::Options options;
    options.walSizeLimit = 0;
    engine::SqliteFile file(path, "Outbox", kSchema, [](sqlite3*) { return true; }, options);
    ASSERT_TRUE(file.use([](sqlite3* db) {
        return sqlite3_exec(db, "PRAGMA wal_autocheckpoint = 2", nullptr, nullptr, nullptr) == SQLITE_OK;
    }));
    engine::StoreFaults::takeUnshown();
    engine::LogCapture log;
    std::uintmax_t largestWal = 0;
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(file.transaction([](sqlite3* db) {
            return sqlite3_exec(db, "INSERT INTO rows (body) VALUES (zeroblob(6000))", nullptr, nullptr, nullptr) ==
                   SQLITE_OK;
        })) << "save " << i;
        largestWal = std::max(largestWal, fs::file_size(path + "-wal"));
    }
    EXPECT_EQ(log.errorCount(), 0);
    EXPECT_EQ(engine::StoreFaults::takeUnshown(), std::nullopt);
    EXPECT_LT(fs::file_size(path + "-wal"), largestWal) << "the limit cut the WAL back";
}
