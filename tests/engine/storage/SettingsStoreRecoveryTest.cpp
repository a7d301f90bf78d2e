// A settings file that cannot be read is replaced by its last good copy (taken at every open),
// or moved aside when there is none or it is damaged too; a newer game's file is read and left
// alone; a row of an unknown type is skipped.
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/stat.h>

using engine::SettingsStore;

namespace {

// A file that cannot be opened reads as an empty string, since the iterator over the failed stream
// equals the end iterator at once.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes it, so
// the bytes are in the file when the call returns. An existing file is replaced, not appended to.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs one or more SQL statements over a connection of its own. The callers have closed their
// stores first, so closing this last connection also folds a write-ahead log into the main file,
// and a later readFile() sees the change. A failing ASSERT returns from this helper only; the
// calling test goes on.
void execSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A good settings file holding many keys, closed so that everything is in the main file. Its
// last good copy, taken when it opened, is still empty.
void writeGoodStore(const std::string& path) {
    // The 400 values of 100 characters come to more than 40,000 bytes, so the file is well past
    // the 8192 bytes that the DamagedPages case asks for. The store closes when the function
    // returns.
    SettingsStore store(path);
    for (int i = 0; i < 400; ++i) store.setString("key" + std::to_string(i), std::string(100, 'x'));
    ASSERT_TRUE(store.save());
}

bool anyLineMentions(const engine::LogCapture& log, const std::string& text) {
    for (const auto& line : log.lines())
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

// One way of spoiling a closed settings file. The name becomes part of the generated test name, so
// it has to stay alphanumeric and unique.
struct BadFile {
    const char* name;
    std::function<void(const std::string& path)> damage;
    bool keepsBytes = true; // the file moved aside can be compared with what was there
};

// What the last good copy is when the damage is found.
enum class Copy { None, Good, Damaged };

class SettingsStoreRecoveryTest : public ::testing::TestWithParam<std::tuple<BadFile, Copy>> {
protected:
    testing_support::TempDir dir;
};

// Runs once for each pairing of the 7 kinds of damage with the 3 states of the copy, 21 times in
// all. Each run builds a good store, spoils the copy and then the file, opens the store on the
// result, and opens it once more to see that the repair lasted.
TEST_P(SettingsStoreRecoveryTest, RestoresTheLastGoodCopyOrMovesTheFileAside) {
    const auto& [bad, copy] = GetParam();
    const std::string path = dir.file("settings.db");
    writeGoodStore(path);
    {
        // This open's copy holds the 400 keys; "later" comes after it and is lost with the file.
        SettingsStore store(path);
        store.setInt("later", 1);
        ASSERT_TRUE(store.save());
    }
    // The copy is changed only after the second store has closed, because that store's open is
    // what wrote it.
    if (copy == Copy::None) std::filesystem::remove(path + ".backup");
    if (copy == Copy::Damaged) writeFile(path + ".backup", std::string(3000, '\x33'));
    bad.damage(path);
    // Must be read before the store opens the file and moves it. A FIFO is left out: opening one
    // for reading blocks until a writer appears.
    const std::string original = bad.keepsBytes ? readFile(path) : "";
    {
        engine::LogCapture log;
        SettingsStore store(path);
        // The whole recovery is told in a single log line, whichever way it went.
        EXPECT_EQ(log.errorCount(), 1);
        EXPECT_EQ(log.lines().size(), 1u);
        if (copy == Copy::Good) {
            EXPECT_TRUE(anyLineMentions(log, "restored its last good copy"));
            EXPECT_TRUE(store.hasKey("key1"));
            EXPECT_TRUE(store.hasKey("key399"));
            EXPECT_FALSE(std::filesystem::exists(path + ".corrupt-1"));
        } else {
            EXPECT_TRUE(anyLineMentions(log, "settings.db.corrupt-1"));
            EXPECT_FALSE(store.hasKey("key1"));
            // A damaged copy is moved aside together with the file it belonged to; when there was
            // no copy, nothing may appear under this name.
            EXPECT_EQ(std::filesystem::exists(path + ".corrupt-1.backup"), copy == Copy::Damaged);
            if (bad.keepsBytes) {
                // Comparing inside EXPECT_TRUE keeps a failure from printing the binary contents
                // of both files.
                EXPECT_TRUE(readFile(path + ".corrupt-1") == original) << "the moved-aside file differs from the original";
            }
        }
        // Saved after the copy was taken, so it is absent from a restored store as well as from a
        // fresh one.
        EXPECT_FALSE(store.hasKey("later"));
        store.setInt("fresh", 5);
        EXPECT_TRUE(store.save());
    }
    engine::LogCapture log;
    SettingsStore reopened(path);
    // The replacement file has to open without a complaint, otherwise each start would go through
    // recovery again.
    EXPECT_EQ(log.errorCount(), 0);
    EXPECT_EQ(reopened.getInt("fresh"), 5);
    // A restored store keeps its old keys beside "fresh"; one that started over holds "fresh"
    // alone.
    EXPECT_EQ(reopened.hasKey("key1"), copy == Copy::Good);
}

INSTANTIATE_TEST_SUITE_P(
    BadFiles, SettingsStoreRecoveryTest,
    ::testing::Combine(
        ::testing::Values(
            BadFile{"Garbage",
                    [](const std::string& p) {
                        std::string bytes(5000, '\x5a');
                        bytes += "not a database";
                        writeFile(p, bytes);
                    }},
            BadFile{"DamagedPages",
                    [](const std::string& p) {
                        std::string bytes = readFile(p);
                        ASSERT_GT(bytes.size(), 8192u);
                        for (std::size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = '\xff';
                        writeFile(p, bytes);
                    }},
            BadFile{"CutInHalf", [](const std::string& p) { std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2); }},
            BadFile{"RowsOutOfKeyOrder",
                    [](const std::string& p) {
                        // A key's first letter changed in place: the rows are out of key order,
                        // which only the full integrity check sees.
                        std::string bytes = readFile(p);
                        const auto at = bytes.find("key1");
                        ASSERT_NE(at, std::string::npos);
                        bytes[at] = 'z';
                        writeFile(p, bytes);
                    }},
            BadFile{"TableMissing", [](const std::string& p) { execSql(p, "DROP TABLE settings"); }},
            BadFile{"ForeignTableOfTheSameName",
                    [](const std::string& p) {
                        execSql(p, "DROP TABLE settings; CREATE TABLE settings (a INTEGER); INSERT INTO settings VALUES (1)");
                    }},
            BadFile{"Fifo",
                    [](const std::string& p) {
                        std::filesystem::remove(p);
                        ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
                    },
                    false}),
        ::testing::Values(Copy::None, Copy::Good, Copy::Damaged)),
    [](const ::testing::TestParamInfo<std::tuple<BadFile, Copy>>& p) {
        const Copy copy = std::get<1>(p.param);
        return std::string(std::get<0>(p.param).name) +
               (copy == Copy::None ? "NoCopy" : copy == Copy::Good ? "GoodCopy" : "DamagedCopy");
    });

TEST(SettingsStoreRecovery, ANewerGamesFileIsReadAndLeftAsItIs) {
    testing_support::TempDir dir;
    const std::string path = dir.file("settings.db");
    writeGoodStore(path);
    // SQLite keeps this number in the file header, so the rows themselves stay as writeGoodStore()
    // left them.
    execSql(path, "PRAGMA user_version = 99");
    const std::string before = readFile(path);
    {
        engine::LogCapture log;
        SettingsStore store(path);
        EXPECT_EQ(log.errorCount(), 1);
        EXPECT_TRUE(anyLineMentions(log, "newer version of the game"));
        EXPECT_TRUE(store.hasKey("key1")) << "what the older build understands is read";
        store.setInt("fresh", 1);
        // Drops the line logged at the open, so that the count below covers the refused save
        // alone.
        log.clear();
        EXPECT_FALSE(store.save());
        EXPECT_EQ(log.errorCount(), 0) << "it was said once, at the open";
    }
    EXPECT_TRUE(readFile(path) == before) << "the newer game's file is kept for it unchanged";
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt-1"));
}

TEST(SettingsStoreRecovery, ARowOfAnUnknownTypeIsSkippedAndTheRestKept) {
    testing_support::TempDir dir;
    const std::string path = dir.file("settings.db");
    writeGoodStore(path);
    // Three different faults: a type number that is not known, text in a row marked as an integer,
    // and NULL in a row marked as a float. They are reported together in one line.
    execSql(path, "INSERT INTO settings VALUES ('odd', 9, 1); INSERT INTO settings VALUES ('text as int', 0, 'x');"
                  "INSERT INTO settings VALUES ('null float', 1, NULL)");
    engine::LogCapture log;
    SettingsStore store(path);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(anyLineMentions(log, "skipped 3 rows"));
    EXPECT_TRUE(store.hasKey("key1"));
    EXPECT_TRUE(store.hasKey("key399"));
    EXPECT_FALSE(store.hasKey("odd"));
    EXPECT_FALSE(store.hasKey("text as int"));
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt-1"));
}

TEST(SettingsStoreRecovery, AnEarlierMovedAsideFileIsKept) {
    testing_support::TempDir dir;
    const std::string path = dir.file("settings.db");
    // The first name is already taken, so the bad file has to go to the next number instead of
    // overwriting the older one.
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
        // Copied while the store is still open, because closing it folds the WAL into the main
        // file and removes it.
        std::filesystem::copy_file(path + "-wal", dir.file("kept-wal"));
    }
    std::filesystem::remove(path + ".backup");
    std::string bytes = readFile(path);
    // The first 100 bytes are the SQLite header; without it the file is no longer recognised as a
    // database, though the pages behind it are unchanged.
    bytes.replace(0, 100, std::string(100, '\x01'));
    writeFile(path, bytes);
    // copy_file() throws if the target exists, so this also confirms that the earlier close
    // removed the WAL.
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
    // The WAL follows the new name of its database. Left at the old place, it would lie beside the
    // fresh file.
    EXPECT_TRUE(readFile(path + ".corrupt-1-wal") == readFile(dir.file("kept-wal")));
    SettingsStore reopened(path);
    // The capture has been running since before the first open, so a count still at 1 means the
    // reopen added no error.
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_EQ(reopened.getInt("fresh"), 1);
    EXPECT_FALSE(reopened.hasKey("later"));
}

TEST(SettingsStoreRecovery, ACopyIsKeptAtEveryOpenAndAStaleWalNeverReachesIt) {
    testing_support::TempDir dir;
    const std::string path = dir.file("settings.db");
    {
        SettingsStore store(path);
        store.setInt("first", 1);
        ASSERT_TRUE(store.save());
    }
    {
        SettingsStore store(path); // copies "first"
        store.setInt("second", 2);
        ASSERT_TRUE(store.save());
        std::filesystem::copy_file(path + "-wal", dir.file("kept-wal"));
    }
    // The file is cut short while its WAL, which belongs to it, is left beside it.
    std::filesystem::resize_file(path, 100);
    std::filesystem::copy_file(dir.file("kept-wal"), path + "-wal");
    engine::LogCapture log;
    {
        SettingsStore store(path);
        EXPECT_EQ(log.errorCount(), 1);
        EXPECT_EQ(store.getInt("first"), 1);
        // "second" was saved after the copy was taken and lives only in the saved WAL. Seeing it
        // here would mean that the WAL had been applied to a file it does not belong to.
        EXPECT_FALSE(store.hasKey("second")) << "the damaged file's WAL was replayed into the copy";
    }
    SettingsStore reopened(path);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_EQ(reopened.getInt("first"), 1);
}

} // namespace

// A link in the store's place (to another program's SQLite file, say) is never written through:
// the link is moved aside as damage, the file it points to keeps its bytes, and the store starts
// in a file of its own.
TEST(SettingsStoreRecovery, ALinkInTheStoresPlaceIsMovedAsideAndItsTargetLeftAlone) {
    testing_support::TempDir dir;
    const std::string other = dir.file("other-program.db");
    execSql(other, "CREATE TABLE notes(text); INSERT INTO notes VALUES('mine'); PRAGMA user_version=7;");
    const std::string before = readFile(other);
    const std::string path = dir.file("settings.db");
    std::filesystem::create_symlink(other, path);

    engine::LogCapture log;
    {
        SettingsStore store(path);
        store.setString("k", "v");
        EXPECT_TRUE(store.save());
    }
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(anyLineMentions(log, "is not a regular file"));
    EXPECT_EQ(readFile(other), before) << "the link's target is untouched";
    EXPECT_TRUE(std::filesystem::is_symlink(path + ".corrupt-1")) << "the link is kept aside";
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    EXPECT_EQ(SettingsStore(path).getString("k"), "v");
}

// The store, what SQLite keeps beside it and its last good copy are the player's alone, whatever
// the umask, also when an older game left them readable by others.
TEST(SettingsStoreRecovery, TheStoreAndItsFilesAreOwnerOnly) {
    testing_support::TempDir dir;
    const std::string path = dir.file("settings.db");
    const mode_t umaskBefore = ::umask(022);
    writeGoodStore(path);
    ::chmod(path.c_str(), 0644);
    {
        SettingsStore store(path);
        store.setString("k", "v");
        ASSERT_TRUE(store.save());
        for (const std::string& file : {path, path + "-wal", path + "-shm", path + ".backup"}) {
            struct stat st {};
            ASSERT_EQ(::stat(file.c_str(), &st), 0) << file;
            EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
        }
    }
    ::umask(umaskBefore);
}
