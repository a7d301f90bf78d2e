// A process killed at any moment of a save leaves the file readable and holding exactly one
// saved generation: never a mix of two, never a damaged file.
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "tests/support/KilledChild.h"
#include "tests/support/StoredFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <unistd.h>

using engine::SettingsStore;

namespace {

constexpr int kKeys = 600;

std::string payload(int generation, int i) {
    return std::to_string(generation) + ":" + std::to_string(i) + ":" + std::string(150, static_cast<char>('a' + generation % 26));
}

// One generation: every key holds values derived from it. Every third one starts with a wipe,
// and odd ones carry extra keys that even ones delete, so that a mix would show.
void writeGeneration(SettingsStore& store, int generation) {
    if (generation % 3 == 0) store.deleteAll();
    store.setInt("generation", generation);
    for (int i = 0; i < kKeys; ++i) {
        store.setString("text" + std::to_string(i), payload(generation, i));
        store.setInt("int" + std::to_string(i), generation * 1000 + i);
        store.setFloat("float" + std::to_string(i), static_cast<float>(generation) + 0.25f * static_cast<float>(i));
        if (generation % 2 == 1) store.setInt("extra" + std::to_string(i), generation);
        else store.deleteKey("extra" + std::to_string(i));
    }
}

// Empty when the store holds exactly the given generation, else the first difference.
std::string mismatch(const SettingsStore& store, int generation) {
    for (int i = 0; i < kKeys; ++i) {
        const std::string n = std::to_string(i);
        if (store.getString("text" + n) != payload(generation, i)) return "text" + n;
        if (store.getInt("int" + n, -1) != generation * 1000 + i) return "int" + n;
        if (store.getFloat("float" + n, -1.0f) != static_cast<float>(generation) + 0.25f * static_cast<float>(i))
            return "float" + n;
        const bool extra = generation % 2 == 1;
        if (store.hasKey("extra" + n) != extra || (extra && store.getInt("extra" + n) != generation))
            return "extra" + n;
    }
    return "";
}

// Saves generation after generation until killed, writing one byte to `done` after each
// save that returned.
[[noreturn]] void saveForever(const std::string& path, int done) {
    engine::Log::setStderrEnabled(false);
    SettingsStore store(path);
    for (int generation = store.getInt("generation", 0) + 1;; ++generation) {
        writeGeneration(store, generation);
        if (!store.save()) _exit(3);
        testing_support::confirmDone(done);
    }
}

TEST(SettingsStoreKill, AKilledSaveLeavesOneWholeGeneration) {
    testing_support::TempDir dir;
    const std::string path = dir.file("settings.db");
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayUs(0, 20000);

    int lastGeneration = 0;
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Once the first save is through, the child is in its save loop: kill it somewhere in it.
        const testing_support::KilledChild child = testing_support::killChildAfter(
            std::chrono::microseconds(delayUs(rng)), true, [&](int done) { saveForever(path, done); });
        ASSERT_TRUE(child.killedByUs) << "the saving child stopped by itself";
        ASSERT_GE(child.confirmed, 1);
        const int confirmed = child.confirmed;

        ASSERT_EQ(testing_support::integrityCheck(path), "ok");
        engine::LogCapture log;
        SettingsStore store(path);
        ASSERT_EQ(log.errorCount(), 0);
        // Every save that returned is kept; one more may have committed just before the kill.
        const int generation = store.getInt("generation", 0);
        ASSERT_GE(generation, lastGeneration + confirmed);
        ASSERT_LE(generation, lastGeneration + confirmed + 1);
        ASSERT_EQ(mismatch(store, generation), "") << "generation " << generation;
        lastGeneration = generation;
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt-1"));
}

} // namespace
