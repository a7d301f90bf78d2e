// The scripted run of the game scene that the frame harness and the stores' kill test drive:
// it walks, gets into the first car, starts it and drives off down the lane, and the same seed
// gives exactly the same run.
#include "app/GameRuntime.h"
#include "app/ScriptedRun.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "game/flow/GameModeManager.h"
#include "platform/secure_prefs/SecurePrefs.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Plays the game scene twice from one seed and compares the two runs. Each play builds its own
// temporary folder and game, steps the script until driving begins, notes where the player stands,
// takes one more step to note the car's start, then steps until the script reports its end. The
// shared stores are reset before and after each play, so the second run inherits nothing from the
// first.
struct Outcome {
    glm::vec3 walkedTo{0.0f};
    glm::vec3 carFrom{0.0f}, carTo{0.0f};
    glm::quat carRotation{1, 0, 0, 0};
    bool drove = false;
    bool engineRunning = false;
};

Outcome play(std::uint64_t seed) {
    testing_support::TempDir dir;
    engine::SettingsStore::resetShared();
    platform::SecurePrefs::resetShared();
    engine::Application::setScreenSize(1280, 720);
    Outcome out;
    {
        app::RuntimeOptions o;
        o.dataDir = dir.path();
        o.buildSettingsPath = dir.file("none.toml");
        o.seed = seed;
        app::GameRuntime game(o, nullptr);
        app::ScriptedRun::Plan plan;
        plan.walkFrames = 240;
        plan.driveFrames = 300;
        app::ScriptedRun run(game, seed, plan);
        while (run.phase() != app::ScriptedRun::Phase::Driving) run.step();
        out.walkedTo = GameModeManager::instance->player->transform().position();
        run.step();
        // With no car the fields keep their defaults: drove stays false and the car's travel is 0,
        // so the checks on the first run fail instead of a null pointer being read.
        if (platform::VehicleController* car = run.car()) out.carFrom = car->transform().position();
        while (run.step()) {
        }
        if (platform::VehicleController* car = run.car()) {
            out.drove = GameModeManager::instance->myCar == car;
            out.engineRunning = car->engineRunning();
            out.carTo = car->transform().position();
            out.carRotation = car->transform().rotation();
        }
    }
    // Runs after the inner block has destroyed the game, so the stores are dropped only once
    // nothing in it can still use them.
    engine::SettingsStore::resetShared();
    platform::SecurePrefs::resetShared();
    return out;
}

TEST(ScriptedRunTest, WalksGetsInDrivesOffAndRepeatsExactlyWithItsSeed) {
    engine::Log::setStderrEnabled(false);
    const Outcome a = play(1), b = play(1);
    engine::Log::setStderrEnabled(true);
    EXPECT_GT(a.walkedTo.x, 5.0f) << "walked down the road";
    EXPECT_TRUE(a.drove) << "in the car";
    EXPECT_TRUE(a.engineRunning) << "started with the engine button";
    EXPECT_GT(a.carTo.x - a.carFrom.x, 20.0f) << "drove off down the road";
    EXPECT_NEAR(a.carTo.z, a.carFrom.z, 1.0f) << "in its lane";
    // Compared exactly, with no tolerance: the smallest drift between two runs of one seed fails
    // here.
    EXPECT_EQ(a.walkedTo, b.walkedTo);
    EXPECT_EQ(a.carTo, b.carTo);
    EXPECT_EQ(a.carRotation, b.carRotation);
}

} // namespace
