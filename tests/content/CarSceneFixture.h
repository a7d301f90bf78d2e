#pragma once
// The real game scene, headless with the null sound device, its first car and what the car tests
// read of it: slots by name, points on the car, the HUD's buttons and the sounds playing.
#include "app/GameRuntime.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "game/car/InterectableObjects.h"
#include "game/world/SpawnItemsManager.h"
#include "platform/secure_prefs/SecurePrefs.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>

namespace testing_support {

class CarSceneFixture : public ::testing::Test {
protected:
    TempDir dir;
    std::unique_ptr<app::GameRuntime> game;
    platform::VehicleController* car = nullptr;

    void SetUp() override {
        engine::Log::setStderrEnabled(false);
        engine::SettingsStore::resetShared();
        platform::SecurePrefs::resetShared();
        engine::Application::setScreenSize(1920, 1080);
        app::RuntimeOptions o;
        o.dataDir = dir.path();
        o.buildSettingsPath = dir.file("none.toml");
        game = std::make_unique<app::GameRuntime>(o, nullptr);
        e().scenes().loadScene(2);
        e().stepFrames(20);
        car = SpawnItemsManager::instance->CarsToSpawn.front().spawnedPrefab->getComponent<platform::VehicleController>();
    }
    void TearDown() override {
        game.reset();
        engine::SettingsStore::resetShared();
        platform::SecurePrefs::resetShared();
        engine::Application::setScreenSize(1280, 720);
        engine::Log::setStderrEnabled(true);
    }
    engine::Engine& e() { return game->engine; }
    engine::Input& input() { return game->input; }

    static InterectableObjects* slotOf(platform::VehicleController* c, const char* name) {
        engine::Transform* t = c->transform().find(name);
        return t ? t->gameObject().getComponent<InterectableObjects>() : nullptr;
    }
    InterectableObjects* slot(const char* name) const { return slotOf(car, name); }
    // A point on the car, from the car's own space.
    glm::vec3 onCar(glm::vec3 local) const { return car->transform().transformPoint(local); }
    glm::vec2 centreOf(engine::GameObject* o) { return o->getComponent<engine::RectTransform>()->screenRect().center(); }

    engine::NullAudioDevice& device() { return static_cast<engine::NullAudioDevice&>(game->audio->device()); }
    // Voices now playing the clip.
    int playing(const engine::ClipRef& clip) {
        int n = 0;
        for (const auto& [id, v] : device().voices()) n += v.clip == clip && v.state == engine::VoiceState::Playing;
        return n;
    }
};

} // namespace testing_support
