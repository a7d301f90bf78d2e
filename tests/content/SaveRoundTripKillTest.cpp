// The world save in the real game scene with the process killed (SIGKILL) at random moments,
// three in four of them in the middle of a save: every following start finds one whole world
// (the last save, or the one before it), and the achievements and the odometer are never lost.
#include "app/GameRuntime.h"

#include "content/scenes/Scenes.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "game/flow/GameModeManager.h"
#include "game/persistence/SaveItemManager.h"
#include "game/persistence/StoreKeys.h"
#include "game/world/SpawnItemsManager.h"
#include "platform/hud_kit/Odometer.h"
#include "platform/secure_prefs/SecurePrefs.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/TempDir.h"

#include <cmath>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* kFirstCar = "1_j_car";

// Save n of a run stamps n on three groups the save writes at different steps: the odometer
// (n), the player's height (50 + n mod 10) and the first car's fuel (n).
float heightFor(float odometer) { return 50.0f + std::fmod(odometer, 10.0f); }

class SaveKillTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;

    app::RuntimeOptions options(std::uint64_t seed) {
        app::RuntimeOptions o;
        o.dataDir = dir.path();
        o.buildSettingsPath = dir.file("none.toml");
        o.seed = seed;
        return o;
    }
    // The child: starts the game (continuing the saved world, if any), says so on `ready`, and
    // saves without end.
    [[noreturn]] void saveForever(std::uint64_t seed, int ready) {
        engine::Log::setStderrEnabled(false);
        app::GameRuntime game(options(seed), nullptr);
        game.engine.scenes().loadScene(content::kGameScene);
        game.engine.stepFrames(3);
        const char byte = 1;
        if (::write(ready, &byte, 1) != 1) std::_Exit(2);
        GameModeManager* gm = GameModeManager::instance;
        auto* car = SpawnItemsManager::instance->CarsToSpawn[0].spawnedPrefab->getComponent<platform::VehicleController>();
        for (;;) {
            const float n = std::floor(gm->odometr->rawValue) + 1.0f;
            gm->odometr->rawValue = n;
            car->fuelLevel = n;
            glm::vec3 at = car->transform().position() + glm::vec3(0.0f, 0.0f, 4.0f);
            at.y = heightFor(n);
            gm->player->transform().setPosition(at);
            SaveItemManager::instance->SaveItems();
        }
    }
};

} // namespace

TEST_F(SaveKillTest, AKilledSaveNeverLeavesAMixedWorldNorLosesAchievementsOrTheOdometer) {
    engine::Log::setStderrEnabled(false);
    engine::Application::setDataPath(dir.path());
    for (const char* name : {"1_j_car", "2_v_car"}) platform::SecurePrefs::shared().setBool(StoreKeys::achievement(name), true);
    platform::SecurePrefs::shared().save();
    platform::SecurePrefs::resetShared();
    engine::SettingsStore::resetShared();

    std::mt19937 rng(5);
    const int rounds = 200;
    int newWorld = 0, sameWorld = 0, noWorld = 0;
    float odometer = 0.0f;
    int duringSaves = 0;
    for (int round = 0; round < rounds; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) saveForever(static_cast<std::uint64_t>(round + 1), ready[1]);
        close(ready[1]);
        if (round % 4 == 0) {
            // Every fourth child dies at any moment of its start-up and restore, or soon after.
            usleep(std::uniform_int_distribution<useconds_t>(0, 300000)(rng));
        } else {
            // The others die while saving: up to 30 ms into the loop of saves.
            char byte = 0;
            if (read(ready[0], &byte, 1) == 1) ++duringSaves;
            usleep(std::uniform_int_distribution<useconds_t>(0, 30000)(rng));
        }
        close(ready[0]);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round << ": the child died on its own";

        engine::SettingsStore& store = engine::SettingsStore::shared();
        platform::SecurePrefs& secure = platform::SecurePrefs::shared();
        EXPECT_TRUE(secure.hasKey(StoreKeys::achievement("1_j_car")) && secure.hasKey(StoreKeys::achievement("2_v_car")))
            << "round " << round;
        const float now = store.getFloat(StoreKeys::Odometr, 0.0f);
        EXPECT_GE(now, odometer) << "round " << round << ": the odometer went back";
        if (!store.hasKey(StoreKeys::PlayerPos)) {
            ++noWorld;
        } else {
            (now > odometer ? newWorld : sameWorld) += 1;
            EXPECT_EQ(store.getFloat(StoreKeys::carFuel(kFirstCar), -1.0f), now) << "round " << round;
            EXPECT_EQ(SaveItemManager::StringToVec3(store.getString(StoreKeys::PlayerPos)).y, heightFor(now)) << "round " << round;
            EXPECT_TRUE(store.hasKey(StoreKeys::car(0))) << "round " << round;
        }
        odometer = now;
        engine::SettingsStore::resetShared();
        platform::SecurePrefs::resetShared();
    }
    std::printf("kill rounds: %d (%d in the loop of saves), a new world: %d, the previous world: %d, none saved yet: %d\n",
                rounds, duringSaves, newWorld, sameWorld, noWorld);
    EXPECT_GT(newWorld, 0) << "some saves got through";

    // The last world, started as a player would continue it.
    const float fuel = engine::SettingsStore::shared().getFloat(StoreKeys::carFuel(kFirstCar));
    engine::SettingsStore::resetShared();
    app::GameRuntime game(options(1), nullptr);
    game.engine.scenes().loadScene(content::kGameScene);
    game.engine.stepFrames(2);
    EXPECT_EQ(GameModeManager::instance->odometr->rawValue, odometer);
    auto* car = SpawnItemsManager::instance->CarsToSpawn[0].spawnedPrefab->getComponent<platform::VehicleController>();
    EXPECT_TRUE(car->gameObject().activeSelf());
    EXPECT_EQ(car->fuelLevel, std::min(fuel, car->fuelCapacity));
    engine::Log::setStderrEnabled(true);
}
