// A settings file that cannot be read is moved aside with one error line, and the store starts
// empty and keeps working.
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using engine::SettingsStore;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void execSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A good settings file holding many keys, closed so that everything is in the main file.
void writeGoodStore(const std::string& path) {
    SettingsStore store(path);
    for (int i = 0; i < 400; ++i) store.setString("key" + std::to_string(i), std::string(100, 'x'));
    ASSERT_TRUE(store.save());
}

bool anyLineMentions(const engine::LogCapture& log, const std::string& text) {
    for (const auto& line : log.lines())
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

struct BadFile {
    const char* name;
    std::function<void(const std::string& path)> make;
};

class SettingsStoreRecoveryTest : public ::testing::TestWithParam<BadFile> {
protected:
    testing_support::TempDir dir;
};

TEST_P(SettingsStoreRecoveryTest, MovesTheFileAsideAndStartsEmpty) {
    const std::string path = dir.file("settings.db");
    GetParam().make(path);
    const std::string original = readFile(path);
    {
        engine::LogCapture log;
        SettingsStore store(path);
        EXPECT_EQ(log.errorCount(), 1);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(anyLineMentions(log, "settings.db.corrupt-1"));
        EXPECT_FALSE(store.hasKey("key1"));
        EXPECT_FALSE(store.hasKey("a"));
        store.setInt("fresh", 5);
        EXPECT_TRUE(store.save());
    }
    EXPECT_TRUE(readFile(path + ".corrupt-1") == original) << "the moved-aside file differs from the original";

    engine::LogCapture log;
    SettingsStore reopened(path);
    EXPECT_EQ(log.errorCount(), 0);
    EXPECT_EQ(reopened.getInt("fresh"), 5);
    EXPECT_FALSE(reopened.hasKey("key1"));
}

INSTANTIATE_TEST_SUITE_P(
    BadFiles, SettingsStoreRecoveryTest,
    ::testing::Values(
        BadFile{"Garbage", [](const std::string& p) { writeFile(p, std::string(5000, '\x5a') + "not a database"); }},
        BadFile{"DamagedPages",
                [](const std::string& p) {
                    writeGoodStore(p);
                    std::string bytes = readFile(p);
                    ASSERT_GT(bytes.size(), 8192u);
                    for (std::size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = '\xff';
                    writeFile(p, bytes);
                }},
        BadFile{"NewerSchemaVersion",
                [](const std::string& p) {
                    writeGoodStore(p);
                    execSql(p, "PRAGMA user_version = 99");
                }},
        BadFile{"TableMissing",
                [](const std::string& p) {
                    writeGoodStore(p);
                    execSql(p, "DROP TABLE settings");
                }},
        BadFile{"ForeignTableOfTheSameName",
                [](const std::string& p) { execSql(p, "CREATE TABLE settings (a INTEGER); INSERT INTO settings VALUES (1)"); }},
        BadFile{"UnknownValueType",
                [](const std::string& p) {
                    writeGoodStore(p);
                    execSql(p, "INSERT INTO settings VALUES ('odd', 9, 1)");
                }}),
    [](const ::testing::TestParamInfo<BadFile>& p) { return std::string(p.param.name); });

TEST(SettingsStoreRecovery, AnEarlierMovedAsideFileIsKept) {
    testing_support::TempDir dir;
    const std::string path = dir.file("settings.db");
    writeFile(path + ".corrupt-1", "first");
    writeFile(path, "second garbage file, long enough to have a header................................");

    engine::LogCapture log;
    SettingsStore store(path);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(anyLineMentions(log, "settings.db.corrupt-2"));
    EXPECT_EQ(readFile(path + ".corrupt-1"), "first");
    EXPECT_TRUE(std::filesystem::exists(path + ".corrupt-2"));
}

TEST(SettingsStoreRecovery, AWriteAheadLogBesideABadFileGoesAsideWithIt) {
    testing_support::TempDir dir;
    const std::string path = dir.file("settings.db");
    writeGoodStore(path);
    // A later session's committed change, still only in the WAL.
    {
        SettingsStore store(path);
        store.setInt("later", 1);
        ASSERT_TRUE(store.save());
        std::filesystem::copy_file(path + "-wal", dir.file("kept-wal"));
    }
    std::string bytes = readFile(path);
    bytes.replace(0, 100, std::string(100, '\x01'));
    writeFile(path, bytes);
    std::filesystem::copy_file(dir.file("kept-wal"), path + "-wal");

    engine::LogCapture log;
    {
        SettingsStore store(path);
        EXPECT_EQ(log.errorCount(), 1);
        EXPECT_FALSE(store.hasKey("key1"));
        EXPECT_FALSE(store.hasKey("later"));
        store.setInt("fresh", 1);
        EXPECT_TRUE(store.save());
    }
    EXPECT_TRUE(readFile(path + ".corrupt-1-wal") == readFile(dir.file("kept-wal")));
    SettingsStore reopened(path);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_EQ(reopened.getInt("fresh"), 1);
    EXPECT_FALSE(reopened.hasKey("later"));
}

} // namespace
