// A process killed at any moment leaves the tamper-resistant store readable, verified and
// holding exactly one saved generation, and a first start killed while it makes the install key
// leaves a key that signs whatever was saved: no store is ever moved aside for it.
#include "engine/core/Log.h"
#include "platform/secure_prefs/SecurePrefs.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using platform::SecurePrefs;

namespace {

constexpr int kEntries = 300;
constexpr int kBits = 20;

// One generation: its number in the "bit" entries, entries derived from it, and (odd ones only)
// extra entries; even ones start with a wipe, so that a mix of two would show.
void writeGeneration(SecurePrefs& prefs, int generation) {
    if (generation % 2 == 0) prefs.deleteAll();
    for (int j = 0; j < kBits; ++j) prefs.setBool("bit" + std::to_string(j), (generation >> j) & 1);
    for (int i = 0; i < kEntries; ++i) {
        prefs.setBool("e" + std::to_string(i), (generation + i) % 3 == 0);
        if (generation % 2 == 1) prefs.setBool("extra" + std::to_string(i), true);
    }
}

int generationOf(const SecurePrefs& prefs) {
    int generation = 0;
    for (int j = 0; j < kBits; ++j)
        if (prefs.getBool("bit" + std::to_string(j))) generation |= 1 << j;
    return generation;
}

// Empty when the store holds exactly the given generation, else the first difference.
std::string mismatch(const SecurePrefs& prefs, int generation) {
    for (int j = 0; j < kBits; ++j)
        if (!prefs.hasKey("bit" + std::to_string(j))) return "bit" + std::to_string(j);
    for (int i = 0; i < kEntries; ++i) {
        const std::string n = std::to_string(i);
        if (!prefs.hasKey("e" + n) || prefs.getBool("e" + n) != ((generation + i) % 3 == 0)) return "e" + n;
        if (prefs.hasKey("extra" + n) != (generation % 2 == 1)) return "extra" + n;
    }
    return "";
}

std::string integrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

// Runs body in a child, kills it after `delay`, and returns how many bytes it wrote to the
// pipe it was given (one per confirmed save).
template <class Body>
int killedChild(std::chrono::microseconds delay, bool waitForFirstByte, Body body) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        engine::Log::setStderrEnabled(false);
        body(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    char byte = 0;
    int confirmed = 0;
    if (waitForFirstByte && read(fds[0], &byte, 1) == 1) ++confirmed;
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (read(fds[0], &byte, 1) == 1) ++confirmed;
    close(fds[0]);
    return confirmed;
}

void confirm(int fd) {
    const char byte = 1;
    if (write(fd, &byte, 1) != 1) _exit(4);
}

TEST(SecurePrefsKill, AKilledSaveLeavesOneWholeVerifiedGeneration) {
    testing_support::TempDir dir;
    std::mt19937 rng(20240612);
    std::uniform_int_distribution<int> delayUs(0, 20000);
    int lastGeneration = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int confirmed = killedChild(std::chrono::microseconds(delayUs(rng)), true, [&](int done) {
            SecurePrefs prefs(dir.path());
            for (int generation = generationOf(prefs) + 1;; ++generation) {
                writeGeneration(prefs, generation);
                if (!prefs.save()) _exit(3);
                confirm(done);
            }
        });
        ASSERT_GE(confirmed, 1) << "the saving child stopped before its first save";
        ASSERT_EQ(integrityCheck(dir.file("secure_prefs.db")), "ok");
        engine::LogCapture log;
        SecurePrefs prefs(dir.path());
        ASSERT_EQ(log.errorCount(), 0);
        // Every save that returned is kept; one more may have committed just before the kill.
        const int generation = generationOf(prefs);
        ASSERT_GE(generation, lastGeneration + confirmed);
        ASSERT_LE(generation, lastGeneration + confirmed + 1);
        ASSERT_EQ(mismatch(prefs, generation), "") << "generation " << generation;
        lastGeneration = generation;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("secure_prefs.db.corrupt-1")));
}

// A first start: opens the store (making the key), saves one achievement, confirms, then waits.
[[noreturn]] void firstStart(const std::string& folder, int done) {
    SecurePrefs prefs(folder);
    prefs.setBool("Achievement_Volga", true);
    if (!prefs.save()) _exit(3);
    confirm(done);
    for (;;) pause();
}

TEST(SecurePrefsKill, AFirstStartKilledWhileMakingTheKeyLosesNothingItSaved) {
    // How long a whole first start takes on this machine, so that the kills spread over it.
    std::chrono::microseconds whole{0};
    {
        testing_support::TempDir dir;
        const auto t0 = std::chrono::steady_clock::now();
        killedChild(std::chrono::microseconds(0), true, [&](int done) { firstStart(dir.path(), done); });
        whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
    }
    std::mt19937 rng(20240613);
    std::uniform_int_distribution<long> delayUs(0, whole.count() * 3 / 2);
    int keyMade = 0, saved = 0;
    constexpr int kRounds = 60;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        testing_support::TempDir dir;
        const std::string key = dir.file("secure_prefs.key");
        const int confirmed = killedChild(std::chrono::microseconds(delayUs(rng)), false,
                                          [&](int done) { firstStart(dir.path(), done); });
        if (std::filesystem::exists(key)) {
            ++keyMade;
            ASSERT_EQ(std::filesystem::file_size(key), 32u) << "a key file is whole or absent";
        }
        engine::LogCapture log;
        SecurePrefs prefs(dir.path());
        EXPECT_EQ(log.errorCount(), 0);
        if (confirmed > 0) {
            ++saved;
            EXPECT_TRUE(prefs.hasKey("Achievement_Volga"));
        }
        EXPECT_FALSE(std::filesystem::exists(dir.file("secure_prefs.db.corrupt-1")));
        EXPECT_FALSE(std::filesystem::exists(key + ".corrupt-1"));
    }
    // The kills spread over the whole first start: some before the key was made.
    EXPECT_LT(keyMade, kRounds) << "a first start took " << whole.count() << " us";
    EXPECT_GT(saved, 0) << "a first start took " << whole.count() << " us";
}

} // namespace
