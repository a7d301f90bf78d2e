// A process killed at any moment leaves the tamper-resistant store readable, verified and
// holding exactly one saved generation, and a first start killed while it makes the install key
// leaves a key that signs whatever was saved: no store is ever moved aside for it.
#include "engine/core/Log.h"
#include "platform/secure_prefs/SecurePrefs.h"
#include "tests/support/KilledChild.h"
#include "tests/support/StoredFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <unistd.h>

using platform::SecurePrefs;
using testing_support::confirmDone;
using testing_support::killChildAfter;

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

TEST(SecurePrefsKill, AKilledSaveLeavesOneWholeVerifiedGeneration) {
    testing_support::TempDir dir;
    std::mt19937 rng(20240612);
    std::uniform_int_distribution<int> delayUs(0, 20000);
    int lastGeneration = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int confirmed = killChildAfter(std::chrono::microseconds(delayUs(rng)), true, [&](int done) {
            engine::Log::setStderrEnabled(false);
            SecurePrefs prefs(dir.path());
            for (int generation = generationOf(prefs) + 1;; ++generation) {
                writeGeneration(prefs, generation);
                if (!prefs.save()) _exit(3);
                confirmDone(done);
            }
        }).confirmed;
        ASSERT_GE(confirmed, 1) << "the saving child stopped before its first save";
        ASSERT_EQ(testing_support::integrityCheck(dir.file("secure_prefs.db")), "ok");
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
    engine::Log::setStderrEnabled(false);
    SecurePrefs prefs(folder);
    prefs.setBool("Achievement_Volga", true);
    if (!prefs.save()) _exit(3);
    confirmDone(done);
    for (;;) pause();
}

TEST(SecurePrefsKill, AFirstStartKilledWhileMakingTheKeyLosesNothingItSaved) {
    // How long a whole first start takes here, so that the kills spread over it. Only the spread
    // depends on it: the rounds go on until kills have landed both before the key was made and
    // after the save, and the spread widens or narrows when a busy machine makes it miss.
    std::chrono::microseconds whole{0};
    {
        testing_support::TempDir dir;
        const auto t0 = std::chrono::steady_clock::now();
        killChildAfter(std::chrono::microseconds(0), true, [&](int done) { firstStart(dir.path(), done); });
        whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
    }
    std::mt19937 rng(20240613);
    int keyMade = 0, saved = 0, rounds = 0;
    constexpr int kMinRounds = 60, kMaxRounds = 1000;
    for (; rounds < kMaxRounds && (rounds < kMinRounds || keyMade == rounds || saved == 0); ++rounds) {
        SCOPED_TRACE("round " + std::to_string(rounds));
        if (rounds >= kMinRounds && rounds % 20 == 0) {
            if (saved == 0) whole *= 2;
            else whole /= 2;
        }
        testing_support::TempDir dir;
        const std::string key = dir.file("secure_prefs.key");
        const auto delay = std::chrono::microseconds(std::uniform_int_distribution<long>(0, whole.count() * 3 / 2)(rng));
        const int confirmed = killChildAfter(delay, false, [&](int done) { firstStart(dir.path(), done); }).confirmed;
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
    // The kills spread over the whole first start: some before the key was made, some after the save.
    EXPECT_LT(keyMade, rounds) << "a first start took " << whole.count() << " us";
    EXPECT_GT(saved, 0) << "a first start took " << whole.count() << " us";
}

} // namespace
