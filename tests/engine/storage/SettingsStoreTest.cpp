// The stored-settings store: values, types, deletes and what reaches the disk on save.
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using engine::SettingsStore;

namespace {

// GoogleTest builds a new fixture object for each test, so path() and open() refer to that test's
// own folder, and opening twice within one test reaches the same file.
class SettingsStoreTest : public ::testing::Test {
protected:
    std::string path() const { return dir.file("settings.db"); }
    // Each call builds a separate store over the same file. The returned pointer owns it, so the
    // tests close a store by letting the pointer leave its block. What a later open() then reads
    // must have come from the disk.
    std::unique_ptr<SettingsStore> open() const { return std::make_unique<SettingsStore>(path()); }

    testing_support::TempDir dir;
};

TEST_F(SettingsStoreTest, SavedValuesSurviveAReopen) {
    // The quotes and the semicolon would end or alter a statement that had the key pasted into its
    // SQL text. The key reads back as 42 only if it is handled purely as data.
    const std::string awkwardKey = "it'em\"; DROP TABLE settings; --";
    const std::string text = "1.5|0|-3#0|90|0 \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
    // The explicit length keeps the byte after the null. Built from the literal alone, the string
    // would stop at "a" and the test would show nothing about embedded nulls.
    const std::string withNul("a\0b", 3);
    {
        auto store = open();
        store->setInt("zero", 0);
        store->setInt("min", std::numeric_limits<int32_t>::min());
        store->setInt("max", std::numeric_limits<int32_t>::max());
        store->setFloat("third", 1.0f / 3.0f);
        store->setFloat("tiny", 1e-30f);
        store->setFloat("whole", 12.0f);
        store->setFloat("negative", -0.5f);
        store->setString("text", text);
        store->setString("empty", "");
        store->setString("nul", withNul);
        store->setInt(awkwardKey, 42);
        store->setInt("", 7);
        // A fatal assertion, because every check after the reopen depends on this save.
        ASSERT_TRUE(store->save());
    }
    // Closing folds the WAL back into the file, which then stands alone.
    EXPECT_FALSE(std::filesystem::exists(path() + "-wal"));
    // The capture starts before the store is reopened, so errors logged while opening count too.
    engine::LogCapture log;
    auto store = open();
    EXPECT_EQ(log.errorCount(), 0);
    // The default differs from the stored 0, so a lost key cannot pass for a stored zero.
    EXPECT_EQ(store->getInt("zero", -1), 0);
    EXPECT_EQ(store->getInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store->getInt("max"), std::numeric_limits<int32_t>::max());
    // The floats are compared exactly, without a tolerance: a round trip through the file must not
    // change the value at all.
    EXPECT_EQ(store->getFloat("third"), 1.0f / 3.0f);
    EXPECT_EQ(store->getFloat("tiny"), 1e-30f);
    EXPECT_EQ(store->getFloat("whole"), 12.0f);
    EXPECT_EQ(store->getFloat("negative"), -0.5f);
    EXPECT_EQ(store->getString("text"), text);
    EXPECT_TRUE(store->hasKey("empty"));
    EXPECT_EQ(store->getString("empty", "default"), "");
    EXPECT_EQ(store->getString("nul"), withNul);
    EXPECT_EQ(store->getInt(awkwardKey), 42);
    EXPECT_EQ(store->getInt(""), 7);
}

TEST_F(SettingsStoreTest, WritesAreVisibleAtOnceButLostWithoutSave) {
    {
        auto store = open();
        store->setInt("kept", 1);
        store->setInt("changed", 1);
        store->setInt("deleted", 1);
        // This save fixes the state the reopened store must return to: all three keys at 1.
        ASSERT_TRUE(store->save());

        store->setInt("changed", 2);
        store->setInt("added", 2);
        store->deleteKey("deleted");
        EXPECT_EQ(store->getInt("changed"), 2);
        EXPECT_EQ(store->getInt("added"), 2);
        EXPECT_FALSE(store->hasKey("deleted"));
    } // closed without save
    // The reopened store shows the saved state again: "changed" is 1 and not 2, "added" is gone
    // and "deleted" is back.
    auto store = open();
    EXPECT_EQ(store->getInt("kept"), 1);
    EXPECT_EQ(store->getInt("changed"), 1);
    EXPECT_FALSE(store->hasKey("added"));
    EXPECT_EQ(store->getInt("deleted"), 1);
}

TEST_F(SettingsStoreTest, AbsentKeysGiveTheDefault) {
    auto store = open();
    EXPECT_FALSE(store->hasKey("missing"));
    EXPECT_EQ(store->getInt("missing"), 0);
    EXPECT_EQ(store->getInt("missing", -5), -5);
    EXPECT_EQ(store->getFloat("missing"), 0.0f);
    EXPECT_EQ(store->getFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store->getString("missing"), "");
    EXPECT_EQ(store->getString("missing", "fallback"), "fallback");
}

TEST_F(SettingsStoreTest, SettingAnotherTypeReplacesTheValue) {
    {
        auto store = open();
        store->setInt("k", 5);
        store->setString("k", "five");
        EXPECT_TRUE(store->hasKey("k"));
        // A getter does not convert between types. With text stored under the key, both number
        // getters return the caller's default of -1, although hasKey() is true.
        EXPECT_EQ(store->getInt("k", -1), -1);
        EXPECT_EQ(store->getFloat("k", -1.0f), -1.0f);
        EXPECT_EQ(store->getString("k"), "five");
        ASSERT_TRUE(store->save());
        // The type changes again after a save, so this time a row already on disk has to turn from
        // text into a float.
        store->setFloat("k", 0.25f);
        ASSERT_TRUE(store->save());
    }
    auto store = open();
    EXPECT_EQ(store->getFloat("k"), 0.25f);
    EXPECT_EQ(store->getInt("k", -1), -1);
    EXPECT_EQ(store->getString("k", "none"), "none");
}

TEST_F(SettingsStoreTest, DeleteKeyAndDeleteAllReachTheDiskOnSave) {
    {
        auto store = open();
        store->setInt("a", 1);
        store->setInt("b", 2);
        store->setInt("c", 3);
        ASSERT_TRUE(store->save());
        store->deleteKey("a");
        // Deleting a key that was never set is allowed and must not make the following save fail.
        store->deleteKey("never-set");
        ASSERT_TRUE(store->save());
    }
    {
        auto store = open();
        EXPECT_FALSE(store->hasKey("a"));
        EXPECT_EQ(store->getInt("b"), 2);
        // The wipe shows in this store at once, but the block ends without a save, so the next
        // store still finds "b" at 2.
        store->deleteAll();
        EXPECT_FALSE(store->hasKey("b"));
    } // the wipe was not saved
    {
        auto store = open();
        EXPECT_EQ(store->getInt("b"), 2);
        // A wipe and the writes after it go to the disk together.
        store->deleteAll();
        // Order matters here: "b" and "d" are set after the wipe and must outlast it, while "c",
        // which is not set again, must vanish. Applying the writes before the wipe would lose all
        // of them.
        store->setInt("d", 4);
        store->setInt("b", 20);
        ASSERT_TRUE(store->save());
    }
    auto store = open();
    EXPECT_FALSE(store->hasKey("c"));
    EXPECT_EQ(store->getInt("b"), 20);
    EXPECT_EQ(store->getInt("d"), 4);
}

// Rows in the file under key, read past the store.
int rowsUnder(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM settings WHERE key = ?1", -1, &q, nullptr);
    // A length of -1 makes SQLite read the key up to its first null, so this helper suits keys
    // without embedded nulls.
    sqlite3_bind_text(q, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    // A query that yields no row gives -1, which matches neither of the counts the caller expects,
    // 0 or 1, so a failed read cannot pass as an absent key.
    const int n = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int(q, 0) : -1;
    // The statement goes first, since sqlite3_close() refuses to close a connection that still has
    // unfinalized statements.
    sqlite3_finalize(q);
    sqlite3_close(db);
    return n;
}

TEST_F(SettingsStoreTest, AKeyWrittenSeveralTimesBetweenSavesKeepsItsLastValueOnDisk) {
    // Each case's steps run between two saves on a key that holds "old" on disk; the world save
    // writes each key once, but other callers may still set, delete and set again.
    enum Op { SetText, SetInt, Delete };
    // One sequence of steps and the state it must leave. When present is false, text is not looked
    // at.
    struct Case {
        const char* name;
        // The number depends on the step: SetText 1 stores "v1", SetInt 7 stores the integer 7,
        // and Delete ignores it.
        std::vector<std::pair<Op, int>> steps;
        bool present;
        const char* text; // the last text, or nullptr for the integer 7
    } cases[] = {
        {"set once", {{SetText, 1}}, true, "v1"},
        {"set twice", {{SetText, 1}, {SetText, 2}}, true, "v2"},
        {"deleted then set", {{Delete, 0}, {SetText, 3}}, true, "v3"},
        {"set then deleted", {{SetText, 4}, {Delete, 0}}, false, nullptr},
        {"deleted, set, deleted", {{Delete, 0}, {SetText, 5}, {Delete, 0}}, false, nullptr},
        {"a longer text over a shorter one", {{SetText, 123456789}}, true, "v123456789"},
        {"another type, then text again", {{SetInt, 7}, {SetText, 6}}, true, "v6"},
        {"text, then another type", {{SetText, 8}, {SetInt, 7}}, true, nullptr},
    };
    int fileNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own file, so the row count at the end comes from that case alone.
        const std::string file = dir.file("case" + std::to_string(++fileNumber) + ".db");
        {
            auto store = std::make_unique<SettingsStore>(file);
            store->setString("k", "old");
            // A second key that no step touches, to show that rewriting or deleting "k" leaves its
            // neighbours as they were.
            store->setString("other", "kept");
            ASSERT_TRUE(store->save());
            // The second round starts from what the first one left, not from "old". For "set then
            // deleted" the key is therefore already absent when the round begins.
            for (int round = 0; round < 2; ++round) { // the second round runs on the kept statements
                for (const auto& [op, n] : c.steps) {
                    if (op == SetText) store->setString("k", "v" + std::to_string(n));
                    else if (op == SetInt) store->setInt("k", n);
                    else store->deleteKey("k");
                }
                EXPECT_EQ(store->hasKey("k"), c.present);
                ASSERT_TRUE(store->save());
                // Saving must not disturb what the open store reports, so the same check is made
                // on both sides of it.
                EXPECT_EQ(store->hasKey("k"), c.present) << "after the save";
            }
        }
        // The store has closed by now and the file is read directly. A count of 1 rules out a
        // second row for the key, which reading through the store might not reveal.
        EXPECT_EQ(rowsUnder(file, "k"), c.present ? 1 : 0);
        auto store = std::make_unique<SettingsStore>(file);
        EXPECT_EQ(store->hasKey("k"), c.present);
        if (c.present) {
            if (c.text) EXPECT_EQ(store->getString("k"), c.text);
            else EXPECT_EQ(store->getInt("k"), 7);
        }
        EXPECT_EQ(store->getString("other"), "kept");
    }
}

TEST_F(SettingsStoreTest, AFailedSaveReportsFalseAndKeepsTheChangesForTheNextSave) {
    auto store = open();
    store->setInt("a", 1);
    ASSERT_TRUE(store->save());

    // Another connection holding the write lock makes the disk write fail.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &other), SQLITE_OK);
    // BEGIN EXCLUSIVE takes the lock at once, whereas a plain BEGIN would wait for the first read
    // or write, so nothing needs to be changed through this connection.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->setInt("a", 2);
    // The wipe covers both the 1 on disk and the unsaved 2 for "a". "b" and "c" are set afterwards
    // and stay pending.
    store->deleteAll();
    store->setInt("b", 3);
    store->setInt("c", 4);
    {
        engine::LogCapture log;
        EXPECT_FALSE(store->save());
        EXPECT_EQ(log.errorCount(), 1);
    }
    // Changes made after the failed save join the pending ones.
    store->deleteKey("c");
    store->setInt("b", 30);
    {
        engine::LogCapture log;
        EXPECT_FALSE(store->save()) << "still locked";
        EXPECT_EQ(log.errorCount(), 1);
    }
    // Ends the transaction, which changed nothing, and so releases the lock.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // This one save has to carry everything still pending: the wipe, "b" at its latest value of
    // 30, and no "c".
    EXPECT_TRUE(store->save());
    // The store goes on saving after the failures.
    store->setInt("d", 5);
    EXPECT_TRUE(store->save());
    // The old store is closed first. Assigning open() directly would build the new store before
    // destroying the old one, leaving two on the file at once.
    store.reset();
    store = open();
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_FALSE(store->hasKey("c"));
    EXPECT_EQ(store->getInt("b"), 30);
    EXPECT_EQ(store->getInt("d"), 5);
}

TEST_F(SettingsStoreTest, AStoreThatCannotOpenItsFileSaysSoOnSave) {
    engine::LogCapture log;
    // SQLite creates a missing file but not a missing folder, so the open fails and logs the first
    // error.
    SettingsStore store(dir.file("no-such-folder/settings.db"));
    EXPECT_EQ(log.errorCount(), 1);
    store.setInt("a", 1);
    // Without a file the store still works in memory, so callers can go on setting and reading
    // values.
    EXPECT_EQ(store.getInt("a"), 1);
    EXPECT_FALSE(store.save());
    // The capture spans the whole test: one error from opening and one from the failed save.
    EXPECT_EQ(log.errorCount(), 2);
    EXPECT_FALSE(std::filesystem::exists(dir.file("no-such-folder")));
}

TEST_F(SettingsStoreTest, SharedStoreLivesInTheDataFolder) {
    engine::Application::setDataPath(dir.path());
    // The reset follows the path change so that a shared store left by an earlier test is not
    // reused. The next shared() call then works in this test's folder.
    SettingsStore::resetShared();
    SettingsStore::shared().setInt("a", 1);
    ASSERT_TRUE(SettingsStore::shared().save());
    SettingsStore::shared().setInt("unsaved", 1);
    SettingsStore::resetShared();

    EXPECT_TRUE(std::filesystem::exists(path()));
    EXPECT_EQ(SettingsStore::shared().getInt("a"), 1);
    EXPECT_FALSE(SettingsStore::shared().hasKey("unsaved"));
    // Drops the shared store before the fixture goes, so it does not outlive the test whose folder
    // it uses.
    SettingsStore::resetShared();
}

} // namespace

namespace {

// One stored value and what a checked read of it must give. asFloat picks the getter, and expected
// is a float for both kinds so that one comparison serves them.
struct CheckedRead {
    const char* name;
    // A plain function pointer, so the lambdas in the table can convert to it only while they
    // capture nothing.
    void (*store)(SettingsStore& s);
    bool asFloat;
    float expected;
    bool reported;
};

class SettingsStoreCheckedReadTest : public SettingsStoreTest, public ::testing::WithParamInterface<CheckedRead> {};

// A checked read of "v" within 0 to 25 with the default 8.
TEST_P(SettingsStoreCheckedReadTest, GivesTheDefaultForAValueOutsideItsRangeAndSaysSoOnce) {
    auto store = open();
    GetParam().store(*store);
    // The capture starts after the value is stored, so the count covers the reads alone.
    engine::LogCapture log;
    // Three reads of the same bad value must produce one message, not three.
    for (int i = 0; i < 3; ++i) {
        const float got = GetParam().asFloat ? store->getFloat("v", 8.0f, 0.0f, 25.0f)
                                             : static_cast<float>(store->getInt("v", 8, 0, 25));
        EXPECT_EQ(got, GetParam().expected);
    }
    EXPECT_EQ(log.errorCount(), GetParam().reported ? 1 : 0);
    if (GetParam().reported) {
        EXPECT_NE(log.lines()[0].text.find("\"v\""), std::string::npos) << log.lines()[0].text;
        // Written again, a bad value is reported again.
        GetParam().store(*store);
        // Both getters read "v" after one write, yet the total rises only from 1 to 2: a bad value
        // is reported once for the key, not once for each getter. An integer 26 is wrong for both
        // getters, while a float 3.0 is wrong only for getInt().
        store->getFloat("v", 8.0f, 0.0f, 25.0f);
        store->getInt("v", 8, 0, 25);
        EXPECT_EQ(log.errorCount(), 2);
    }
}

// Each name becomes part of a test name, so names must be unique and made of letters and digits.
// 25.0 is accepted, so the upper bound is inclusive. NaN has its own case because it compares
// false with both bounds, so a check for "below or above" alone would let it through.
INSTANTIATE_TEST_SUITE_P(
    Values, SettingsStoreCheckedReadTest,
    ::testing::Values(
        CheckedRead{"Absent", [](SettingsStore&) {}, true, 8.0f, false},
        CheckedRead{"InRange", [](SettingsStore& s) { s.setFloat("v", 12.5f); }, true, 12.5f, false},
        CheckedRead{"AtTheEnds", [](SettingsStore& s) { s.setFloat("v", 25.0f); }, true, 25.0f, false},
        CheckedRead{"Infinity", [](SettingsStore& s) { s.setFloat("v", std::numeric_limits<float>::infinity()); }, true,
                    8.0f, true},
        CheckedRead{"MinusInfinity",
                    [](SettingsStore& s) { s.setFloat("v", -std::numeric_limits<float>::infinity()); }, true, 8.0f, true},
        CheckedRead{"NaN", [](SettingsStore& s) { s.setFloat("v", std::numeric_limits<float>::quiet_NaN()); }, true, 8.0f,
                    true},
        CheckedRead{"AboveTheRange", [](SettingsStore& s) { s.setFloat("v", 25.5f); }, true, 8.0f, true},
        CheckedRead{"BelowTheRange", [](SettingsStore& s) { s.setFloat("v", -0.001f); }, true, 8.0f, true},
        CheckedRead{"AnotherType", [](SettingsStore& s) { s.setString("v", "12"); }, true, 8.0f, true},
        CheckedRead{"IntInRange", [](SettingsStore& s) { s.setInt("v", 3); }, false, 3.0f, false},
        CheckedRead{"IntAboveTheRange", [](SettingsStore& s) { s.setInt("v", 26); }, false, 8.0f, true},
        CheckedRead{"IntOfAnotherType", [](SettingsStore& s) { s.setFloat("v", 3.0f); }, false, 8.0f, true}),
    [](const ::testing::TestParamInfo<CheckedRead>& p) { return std::string(p.param.name); });

} // namespace

TEST_F(SettingsStoreTest, StoredValuesBeyondTheirTypeReadAsOutOfRange) {
    {
        auto store = open();
        // Saving with nothing set leaves a file with its settings table, which the raw INSERTs
        // below need.
        ASSERT_TRUE(store->save());
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &db), SQLITE_OK);
    // The rows bypass the setters, whose int and float arguments could not carry the two larger
    // numbers. SQLite reads 9e999 as infinity because it exceeds the largest double.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO settings VALUES ('big int', 0, 4294967297);"
                           "INSERT INTO settings VALUES ('big float', 1, 1e300);"
                           "INSERT INTO settings VALUES ('infinite', 1, 9e999)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // The reads below are expected to report errors, so the output is silenced here and turned on
    // again at the end for later tests.
    engine::Log::setStderrEnabled(false);
    auto store = open();
    // The range 0 to 1 is what makes this telling: 4294967297 cut to 32 bits is 1, which would
    // pass a range check made after narrowing.
    EXPECT_EQ(store->getInt("big int", 0, 0, 1), 0) << "2^32 + 1 must not read as 1";
    // 1e300 lies far above the largest float, about 3.4e38, so it has to be judged before it is
    // treated as one.
    EXPECT_EQ(store->getFloat("big float", 1.0f, 0.0f, 1e30f), 1.0f);
    EXPECT_EQ(store->getFloat("infinite", 1.0f, 0.0f, std::numeric_limits<float>::max()), 1.0f);
    engine::Log::setStderrEnabled(true);
}
