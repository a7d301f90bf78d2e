// The new-game reset must never lose the completed achievements or the odometer total, whenever
// the process dies during it.
#include "game/achievements/AchievementSystem.h"
#include "game/persistence/StoreKeys.h"

#include "tests/game/GameFixture.h"

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using NewGameKillTest = testing_support::GameFixture;

// Each round forks a child that resets its world in an endless loop, kills it after a random
// delay, and then reads in the parent what is left on disk. The parent seeds the stores only once,
// so any loss in one round also shows in the rounds that follow.
TEST_F(NewGameKillTest, AKilledResetKeepsAchievementsAndOdometer) {
    for (const char* n : {"Volga", "Niva"}) secure().setBool(StoreKeys::achievement(n), true);
    secure().save();
    store().setFloat(StoreKeys::Odometr, 12.5f);
    store().setString(StoreKeys::PlayerPos, "1|2|3");
    store().save();
    // Dropping the shared instances makes the next access read the saved files again instead of
    // values held in memory.
    engine::SettingsStore::resetShared();
    platform::SecurePrefs::resetShared();

    // The fixed seed repeats the same delays on every run, though where the kill lands in the
    // child still depends on scheduling.
    std::mt19937 rng(7);
    for (int round = 0; round < 25; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child resets again and again, each time from a world with progress in it.
            engine::Engine child;
            for (const char* name : {"Loading", "Menu"}) child.scenes().addScene(name, [](engine::Engine&) {});
            child.scenes().loadScene(1);
            auto* system = child.createObject("a")->addComponent<AchievementSystem>();
            for (const char* n : {"Volga", "Niva", "Zil"}) system->Achievemnts.emplace_back(n, nullptr, false);
            child.step();
            // The loop has no exit, so the child never runs on into the parent's checks; only the
            // signal ends it.
            for (int i = 0;; ++i) {
                engine::SettingsStore::shared().setString("Car" + std::to_string(i % 7), "x|y|z#0|0|0");
                engine::SettingsStore::shared().save();
                system->ClearAllSaves();
            }
        }
        usleep(std::uniform_int_distribution<useconds_t>(2000, 30000)(rng));
        kill(pid, SIGKILL);
        int status = 0;
        // Waiting for the child to end ensures that nothing is still writing when the stores are
        // read.
        waitpid(pid, &status, 0);

        engine::SettingsStore::resetShared();
        platform::SecurePrefs::resetShared();
        EXPECT_TRUE(secure().hasKey("Achievement_Volga")) << "round " << round;
        EXPECT_TRUE(secure().hasKey("Achievement_Niva")) << "round " << round;
        // Zil is registered in the child but was never stored as completed, so a reset must not
        // create its key.
        EXPECT_FALSE(secure().hasKey("Achievement_Zil"));
        EXPECT_FLOAT_EQ(store().getFloat(StoreKeys::Odometr, -1.0f), 12.5f) << "round " << round;
        engine::SettingsStore::resetShared();
        platform::SecurePrefs::resetShared();
    }
}
