// The new-game reset must never lose the completed achievements or the odometer total, whenever
// the process dies during it.
#include "game/achievements/AchievementSystem.h"
#include "game/persistence/StoreKeys.h"

#include "tests/game/GameFixture.h"
#include "tests/support/KilledChild.h"

#include <random>

using NewGameKillTest = testing_support::GameFixture;

TEST_F(NewGameKillTest, AKilledResetKeepsAchievementsAndOdometer) {
    for (const char* n : {"Volga", "Niva"}) secure().setBool(StoreKeys::achievement(n), true);
    secure().save();
    store().setFloat(StoreKeys::Odometr, 12.5f);
    store().setString(StoreKeys::PlayerPos, "1|2|3");
    store().save();
    engine::SettingsStore::resetShared();
    platform::SecurePrefs::resetShared();

    std::mt19937 rng(7);
    std::uniform_int_distribution<int> delayUs(0, 20000);
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Killed at a random moment after its first finished reset: somewhere in its loop.
        const testing_support::KilledChild child =
            testing_support::killChildAfter(std::chrono::microseconds(delayUs(rng)), true, [](int done) {
                // The child resets again and again, each time from a world with progress in it.
                engine::Engine childEngine;
                for (const char* name : {"Loading", "Menu"}) childEngine.scenes().addScene(name, [](engine::Engine&) {});
                childEngine.scenes().loadScene(1);
                auto* system = childEngine.createObject("a")->addComponent<AchievementSystem>();
                for (const char* n : {"Volga", "Niva", "Zil"}) system->Achievemnts.emplace_back(n, nullptr, false);
                childEngine.step();
                for (int i = 0;; ++i) {
                    engine::SettingsStore::shared().setString("Car" + std::to_string(i % 7), "x|y|z#0|0|0");
                    engine::SettingsStore::shared().save();
                    system->ClearAllSaves();
                    testing_support::confirmDone(done);
                }
            });
        ASSERT_GE(child.confirmed, 1) << "the child stopped before its first reset";

        engine::SettingsStore::resetShared();
        platform::SecurePrefs::resetShared();
        EXPECT_TRUE(secure().hasKey("Achievement_Volga"));
        EXPECT_TRUE(secure().hasKey("Achievement_Niva"));
        EXPECT_FALSE(secure().hasKey("Achievement_Zil"));
        EXPECT_FLOAT_EQ(store().getFloat(StoreKeys::Odometr, -1.0f), 12.5f);
        engine::SettingsStore::resetShared();
        platform::SecurePrefs::resetShared();
    }
}
