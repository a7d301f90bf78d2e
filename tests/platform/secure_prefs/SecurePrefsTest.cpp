// The tamper-resistant store: values by key, signed with the install's key, so that an entry
// edited by hand or brought from another install reads as absent.
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "platform/secure_prefs/SecurePrefs.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

using platform::SecurePrefs;

namespace {

// Edits a store's database through a separate connection, after the SecurePrefs that wrote it has
// gone out of scope. A failed ASSERT returns from this helper alone, not from the test that called
// it.
void execSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Reads the raw bytes, zeros included. A file that cannot be opened gives an empty string, so
// comparing it with saved contents fails rather than throws.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The test framework builds a new fixture for each test, so each one starts in its own folder with
// neither a database nor a key file.
class SecurePrefsTest : public ::testing::Test {
protected:
    std::string db() const { return dir.file("secure_prefs.db"); }
    std::string keyFile() const { return dir.file("secure_prefs.key"); }

    // Two saved entries: the one the case edits and one it leaves alone.
    void saveTwoEntries() const {
        // The store closes when this function returns, which lets the caller edit the database or
        // the key before opening it again.
        SecurePrefs prefs(dir.path());
        prefs.setBool("ach_first_drive", true);
        prefs.setBool("ach_untouched", true);
        ASSERT_TRUE(prefs.save());
    }

    testing_support::TempDir dir;
};

TEST_F(SecurePrefsTest, SavedEntriesSurviveAReopenAndUnsavedOnesDoNot) {
    {
        SecurePrefs prefs(dir.path());
        EXPECT_FALSE(prefs.hasKey("ach_a"));
        // An absent key hands back the caller's default. Below, ach_b is read with a default of
        // true, so the false can come only from the saved entry.
        EXPECT_TRUE(prefs.getBool("ach_a", true));
        prefs.setBool("ach_a", true);
        prefs.setBool("ach_b", false);
        EXPECT_TRUE(prefs.hasKey("ach_a"));
        EXPECT_TRUE(prefs.getBool("ach_a"));
        ASSERT_TRUE(prefs.save());
        // Set after the save and then dropped with the object: going out of scope does not save.
        prefs.setBool("ach_unsaved", true);
    }
    {
        engine::LogCapture log;
        SecurePrefs prefs(dir.path());
        EXPECT_EQ(log.errorCount(), 0);
        EXPECT_TRUE(prefs.hasKey("ach_a"));
        EXPECT_TRUE(prefs.getBool("ach_a"));
        EXPECT_TRUE(prefs.hasKey("ach_b"));
        EXPECT_FALSE(prefs.getBool("ach_b", true));
        EXPECT_FALSE(prefs.hasKey("ach_unsaved"));
        prefs.setBool("ach_a", false);
        // The wipe takes the entries loaded from disk as well as the change just made to ach_a,
        // and reaches the file together with ach_c in the one save below.
        prefs.deleteAll();
        prefs.setBool("ach_c", true);
        ASSERT_TRUE(prefs.save());
    }
    SecurePrefs prefs(dir.path());
    EXPECT_FALSE(prefs.hasKey("ach_a"));
    EXPECT_FALSE(prefs.hasKey("ach_b"));
    EXPECT_TRUE(prefs.getBool("ach_c"));
}

struct Tampering {
    const char* name;
    const char* sql;
    const char* key; // the entry the one line names
};

class SecurePrefsTamperTest : public SecurePrefsTest, public ::testing::WithParamInterface<Tampering> {};

TEST_P(SecurePrefsTamperTest, TheEditedEntryReadsAsAbsent) {
    saveTwoEntries();
    execSql(db(), GetParam().sql);

    engine::LogCapture log;
    SecurePrefs prefs(dir.path());
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.contains(std::string(GetParam().key) + ": the stored entry does not verify, read as absent"));
    EXPECT_FALSE(prefs.hasKey("ach_first_drive"));
    EXPECT_FALSE(prefs.hasKey("ach_other"));
    EXPECT_TRUE(prefs.hasKey("ach_untouched"));
}

INSTANTIATE_TEST_SUITE_P(
    Edits, SecurePrefsTamperTest,
    ::testing::Values(
        Tampering{"ValueFlipped", "UPDATE prefs SET value = 0 WHERE key = 'ach_first_drive'", "ach_first_drive"},
        Tampering{"ValueOutOfRange", "UPDATE prefs SET value = 2 WHERE key = 'ach_first_drive'", "ach_first_drive"},
        Tampering{"TagReplaced", "UPDATE prefs SET tag = randomblob(32) WHERE key = 'ach_first_drive'", "ach_first_drive"},
        Tampering{"TagCut", "UPDATE prefs SET tag = substr(tag, 1, 31) WHERE key = 'ach_first_drive'", "ach_first_drive"},
        Tampering{"KeyRenamed", "UPDATE prefs SET key = 'ach_other' WHERE key = 'ach_first_drive'", "ach_other"},
        Tampering{"EntryWrittenByHand",
                  "DELETE FROM prefs WHERE key = 'ach_first_drive';"
                  "INSERT INTO prefs VALUES ('ach_other', 1, zeroblob(32))",
                  "ach_other"}),
    [](const ::testing::TestParamInfo<Tampering>& p) { return std::string(p.param.name); });

TEST_F(SecurePrefsTest, EntriesFromAnotherInstallReadAsAbsent) {
    testing_support::TempDir otherInstall;
    {
        SecurePrefs other(otherInstall.path());
        other.setBool("ach_first_drive", true);
        ASSERT_TRUE(other.save());
        SecurePrefs mine(dir.path());
        mine.setBool("ach_mine", true);
        ASSERT_TRUE(mine.save());
    }
    const std::string otherDb = otherInstall.file("secure_prefs.db");
    // Only the rows of prefs are copied, and our own check tag stays. The store therefore still
    // belongs to our key, and just the foreign row is refused. The two stores use different keys,
    // so the rows do not collide.
    execSql(db(), "ATTACH DATABASE '" + otherDb + "' AS other; INSERT INTO prefs SELECT * FROM other.prefs");
    {
        SecurePrefs prefs(dir.path());
        EXPECT_FALSE(prefs.hasKey("ach_first_drive"));
        EXPECT_TRUE(prefs.hasKey("ach_mine"));
    }
    // The whole file copied over ours: nothing in it verifies under our key.
    std::filesystem::copy_file(otherDb, db(), std::filesystem::copy_options::overwrite_existing);
    SecurePrefs prefs(dir.path());
    EXPECT_FALSE(prefs.hasKey("ach_first_drive"));
    EXPECT_FALSE(prefs.hasKey("ach_mine"));
}

TEST_F(SecurePrefsTest, TheKeyFileIsOwnerOnly) {
    // Under this mask a file created with the usual 0666 would end up as 0644, so the 0600
    // expected below must come from the store itself. The mask belongs to the whole process and is
    // put back before the first ASSERT can leave the test.
    const mode_t previous = umask(022);
    {
        SecurePrefs prefs(dir.path());
    }
    umask(previous);
    struct stat st {};
    ASSERT_EQ(stat(keyFile().c_str(), &st), 0);
    // The mask 0777 strips the file type bits, leaving just the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    EXPECT_FALSE(std::filesystem::exists(keyFile() + ".tmp"));
}

TEST_F(SecurePrefsTest, AKeyIsKeptAcrossReopensAndNeverLogged) {
    engine::LogCapture log;
    { SecurePrefs prefs(dir.path()); }
    const std::string key = readFile(keyFile());
    { SecurePrefs prefs(dir.path()); }
    // EXPECT_TRUE prints only the expression when it fails; EXPECT_EQ would print both keys into
    // the test output.
    EXPECT_TRUE(readFile(keyFile()) == key);
    for (const auto& line : log.lines()) EXPECT_EQ(line.text.find(key), std::string::npos) << "the key was logged";
}

// One way to spoil the key file. make is a plain function pointer, so the lambdas given to it
// cannot capture; keyMovedAside is false when the fault leaves no key file to move.
struct KeyFault {
    const char* name;
    void (*make)(const std::string& keyFile);
    bool keyMovedAside;
};

void rewrite(const std::string& keyFile, const std::string& bytes) {
    // Removing the file first puts the bytes into a newly created one with default permissions,
    // instead of reusing the 0600 file.
    std::filesystem::remove(keyFile);
    std::ofstream(keyFile, std::ios::binary) << bytes;
}

class SecurePrefsKeyFaultTest : public SecurePrefsTest, public ::testing::WithParamInterface<KeyFault> {};

// A key file that does not belong to the store: the store goes aside with it, whole, and a new
// pair starts; nothing is wiped.
TEST_P(SecurePrefsKeyFaultTest, TheStoreAndItsKeyGoAsideAndANewPairStarts) {
    saveTwoEntries();
    // Taken before the fault and the reopening, so that the copy moved aside can be compared byte
    // for byte with what was saved.
    const std::string storeBytes = readFile(db());
    GetParam().make(keyFile());
    {
        engine::LogCapture log;
        SecurePrefs prefs(dir.path());
        // An ASSERT, because the next line calls back() on the log lines, which needs at least
        // one.
        ASSERT_EQ(log.errorCount(), 1);
        EXPECT_NE(log.lines().back().text.find("secure_prefs.db.corrupt-1"), std::string::npos) << log.lines().back().text;
        EXPECT_FALSE(prefs.hasKey("ach_first_drive"));
        // Entries saved under the new key verify again.
        prefs.setBool("ach_after", true);
        ASSERT_TRUE(prefs.save());
    }
    EXPECT_TRUE(readFile(db() + ".corrupt-1") == storeBytes) << "the old entries are kept as they were";
    // symlink_status examines the entry itself, so the moved link counts as a link and is not
    // followed to its target.
    EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(keyFile() + ".corrupt-1")), GetParam().keyMovedAside);
    EXPECT_EQ(readFile(keyFile()).size(), 32u);
    engine::LogCapture log;
    SecurePrefs prefs(dir.path());
    EXPECT_EQ(log.errorCount(), 0);
    EXPECT_TRUE(prefs.hasKey("ach_after"));
}

// CutInHalf leaves 16 of the 32 bytes, so its length gives it away. AnotherKey has the right
// length, and only a check against the store can tell. Opening a fifo for plain reading waits for
// a writer, so that case would hang if the store did so.
INSTANTIATE_TEST_SUITE_P(
    KeyFiles, SecurePrefsKeyFaultTest,
    ::testing::Values(
        KeyFault{"Lost", [](const std::string& k) { std::filesystem::remove(k); }, false},
        KeyFault{"CutInHalf", [](const std::string& k) { rewrite(k, readFile(k).substr(0, 16)); }, true},
        KeyFault{"Zeros", [](const std::string& k) { rewrite(k, std::string(32, '\0')); }, true},
        KeyFault{"AnotherKey", [](const std::string& k) { rewrite(k, std::string(32, '\x5c')); }, true},
        KeyFault{"Folder",
                 [](const std::string& k) {
                     std::filesystem::remove(k);
                     std::filesystem::create_directory(k);
                 },
                 true},
        KeyFault{"LinkToDevNull",
                 [](const std::string& k) {
                     std::filesystem::remove(k);
                     std::filesystem::create_symlink("/dev/null", k);
                 },
                 true},
        KeyFault{"Fifo",
                 [](const std::string& k) {
                     std::filesystem::remove(k);
                     ASSERT_EQ(mkfifo(k.c_str(), 0600), 0);
                 },
                 true}),
    [](const ::testing::TestParamInfo<KeyFault>& p) { return std::string(p.param.name); });

// With no entries saved there is nothing signed by the old key to preserve, so the database stays
// in place and the key file alone moves. The five bytes of "short" can then be read back from the
// moved file.
TEST_F(SecurePrefsTest, ADamagedKeyBesideAnEmptyStoreIsReplacedAlone) {
    { SecurePrefs prefs(dir.path()); }
    rewrite(keyFile(), "short");
    engine::LogCapture log;
    SecurePrefs prefs(dir.path());
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_EQ(readFile(keyFile() + ".corrupt-1"), "short");
    EXPECT_FALSE(std::filesystem::exists(db() + ".corrupt-1"));
    prefs.setBool("ach_a", true);
    ASSERT_TRUE(prefs.save());
    EXPECT_TRUE(SecurePrefs(dir.path()).hasKey("ach_a"));
}

TEST_F(SecurePrefsTest, AStoreFromBeforeTheCheckTagKeepsItsEntries) {
    // The first schema version: entries only, no check tag.
    saveTwoEntries();
    execSql(db(), "DROP TABLE keycheck; PRAGMA user_version = 1");
    engine::LogCapture log;
    {
        SecurePrefs prefs(dir.path());
        EXPECT_EQ(log.errorCount(), 0);
        EXPECT_TRUE(prefs.hasKey("ach_first_drive"));
        ASSERT_TRUE(prefs.save());
    }
    // Saved once, it carries the check tag: another key is now told apart even with no entries
    // (and no last good copy to bring them back).
    execSql(db(), "DELETE FROM prefs");
    std::filesystem::remove(db() + ".backup");
    rewrite(keyFile(), std::string(32, '\x5c'));
    SecurePrefs prefs(dir.path());
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(std::filesystem::exists(db() + ".corrupt-1"));
}

// The found cars are not lost with the store's file: between runs it comes back from its last
// good copy, and while the game runs the next save writes every entry into a fresh file.
TEST_F(SecurePrefsTest, AStoreRemovedOrEmptiedKeepsItsEntries) {
    struct Case {
        const char* name;
        bool whileRunning;
        std::function<void(const std::string&)> damage;
    };
    const auto remove = [](const std::string& p) { std::filesystem::remove(p); };
    const auto truncate = [](const std::string& p) { std::filesystem::resize_file(p, 0); };
    const auto removeAll = [](const std::string& p) {
        for (const char* f : {"", "-wal", "-shm"}) std::filesystem::remove(p + f);
    };
    const Case cases[] = {
        {"removed between runs", false, remove},
        {"emptied between runs", false, truncate},
        {"removed while running", true, remove},
        {"removed with its WAL while running", true, removeAll},
        {"emptied while running", true, truncate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir folder;
        const std::string path = folder.file("secure_prefs.db");
        engine::LogCapture log;
        {
            SecurePrefs prefs(folder.path());
            prefs.setBool("ach_first_drive", true);
            ASSERT_TRUE(prefs.save());
            if (c.whileRunning) {
                c.damage(path);
                prefs.setBool("ach_second", true);
                EXPECT_TRUE(prefs.save());
            }
        }
        if (!c.whileRunning) c.damage(path);
        SecurePrefs reopened(folder.path());
        EXPECT_TRUE(reopened.hasKey("ach_first_drive"));
        EXPECT_EQ(reopened.hasKey("ach_second"), c.whileRunning);
        EXPECT_EQ(log.errorCount(), 1) << "one line";
    }
}

TEST_F(SecurePrefsTest, WithoutAStoredKeySaveFails) {
    engine::LogCapture log;
    // The folder is not created, so no key can be stored in it. The constructor reports that and
    // still gives an object whose entries work in memory.
    SecurePrefs prefs(dir.file("missing-folder"));
    EXPECT_GE(log.errorCount(), 1);
    prefs.setBool("ach_a", true);
    EXPECT_TRUE(prefs.hasKey("ach_a"));
    // Drops the errors from opening, so that the count below belongs to save() alone.
    log.clear();
    EXPECT_FALSE(prefs.save());
    EXPECT_EQ(log.errorCount(), 1);
}

TEST_F(SecurePrefsTest, AGarbageDatabaseIsMovedAsideAndTheStoreStartsEmpty) {
    // These bytes lack the header that starts a SQLite file. No key file exists yet either, so the
    // one error expected here is for the database, and making a first key adds none.
    std::ofstream(db(), std::ios::binary) << std::string(4096, '\x07');
    engine::LogCapture log;
    SecurePrefs prefs(dir.path());
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(std::filesystem::exists(db() + ".corrupt-1"));
    prefs.setBool("ach_a", true);
    EXPECT_TRUE(prefs.save());
    EXPECT_TRUE(SecurePrefs(dir.path()).hasKey("ach_a"));
}

TEST_F(SecurePrefsTest, SharedPrefsLiveInTheDataFolder) {
    engine::Application::setDataPath(dir.path());
    // Order matters: the data path is set first, then an instance left by earlier code is dropped,
    // so that the next shared() opens in this folder.
    SecurePrefs::resetShared();
    SecurePrefs::shared().setBool("ach_a", true);
    ASSERT_TRUE(SecurePrefs::shared().save());
    // Without this reset the last check would read the entry from memory rather than from the
    // saved file.
    SecurePrefs::resetShared();
    EXPECT_TRUE(std::filesystem::exists(db()));
    EXPECT_TRUE(SecurePrefs::shared().hasKey("ach_a"));
    // Keeps later tests from getting an instance tied to this test's folder.
    SecurePrefs::resetShared();
}

} // namespace
