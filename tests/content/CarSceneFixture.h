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
#include "content/player/PlayerTemplate.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/UI_Manager.h"
#include "game/handling/DraggableRigidbodyController.h"
#include "tests/support/TempDir.h"

#include <cmath>
#include <functional>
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
        engine::Application::setScreenSize(screen().x, screen().y);
        app::RuntimeOptions o;
        o.dataDir = dir.path();
        o.buildSettingsPath = dir.file("none.toml");
        game = std::make_unique<app::GameRuntime>(o, graphics());
        e().scenes().loadScene(2);
        e().stepFrames(20);
        car = SpawnItemsManager::instance->CarsToSpawn.front().spawnedPrefab->getComponent<platform::VehicleController>();
        body = GameModeManager::instance->player;
        view = &GameModeManager::instance->player_controller->transform();
        hands = GameModeManager::instance->dragController;
    }
    void TearDown() override {
        game.reset();
        engine::SettingsStore::resetShared();
        platform::SecurePrefs::resetShared();
        engine::Application::setScreenSize(1280, 720);
        engine::Log::setStderrEnabled(true);
    }
    // Headless unless a test draws.
    virtual std::unique_ptr<engine::GraphicsDevice> graphics() { return nullptr; }
    virtual glm::ivec2 screen() const { return {1920, 1080}; }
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

    // The player, played as a player does: the look area, the joystick and the buttons, at
    // the places they have on a 1920 x 1080 screen scaled to this one.
    glm::vec2 onScreen(glm::vec2 at1080p) const { return at1080p * glm::vec2(screen()) / glm::vec2(1920.0f, 1080.0f); }
    glm::vec2 joystick() const { return onScreen({260, 280}); }
    glm::vec2 lookArea() const { return onScreen({1000, 700}); }
    // At the default sensitivity (8).
    float degreesPerPixel() const { return content::kLookDegreesPerScreen * 8.0f / static_cast<float>(screen().x); }
    engine::GameObject* body = nullptr;
    engine::Transform* view = nullptr;
    Grabbex::DraggableRigidbodyController* hands = nullptr;

    glm::vec3 position() const { return body->transform().position(); }
    glm::vec3 eye() const { return view->position(); }
    // The loose part of a kind nearest to the player.
    template <class Pred>
    CarDetail* nearestPart(Pred pred) {
        CarDetail* best = nullptr;
        for (CarDetail* d : e().findObjectsOfType<CarDetail>()) {
            if (d->gameObject().parent() || !pred(*d)) continue;
            if (!best || glm::distance(d->transform().position(), position()) < glm::distance(best->transform().position(), position()))
                best = d;
        }
        return best;
    }

    void tap(engine::GameObject* button) {
        ASSERT_TRUE(button && button->activeInHierarchy()) << (button ? button->name() : "none");
        const glm::vec2 p = centreOf(button);
        input().touchDown(2, p);
        e().step();
        input().touchUp(2, p);
        e().step();
    }
    void drag(glm::vec2 pixels) {
        int n = std::max(1, static_cast<int>(glm::length(pixels) / 30.0f));
        input().touchDown(1, lookArea());
        e().step();
        for (int i = 1; i <= n; ++i) {
            input().touchMove(1, lookArea() + pixels * (static_cast<float>(i) / static_cast<float>(n)));
            e().step();
        }
        input().touchUp(1, lookArea() + pixels);
    }
    static glm::vec2 angles(glm::vec3 d) {
        return {std::atan2(d.x, d.z) * 57.2957795f, std::atan2(-d.y, glm::length(glm::vec2(d.x, d.z))) * 57.2957795f};
    }
    void aimAt(glm::vec3 p) {
        for (int i = 0; i < 5; ++i) {
            glm::vec2 want = angles(p - eye()), have = angles(view->forward());
            glm::vec2 error(std::remainder(want.x - have.x, 360.0f), want.y - have.y);
            if (glm::length(error) < 0.3f) return;
            drag(glm::vec2(error.x, -error.y)  / degreesPerPixel());
            e().stepFrames(40);
        }
    }
    void walk(glm::vec2 stick, const std::function<bool()>& until, int maxFrames = 60 * 20) {
        input().touchDown(0, joystick());
        e().step();
        input().touchMove(0, joystick() + stick * 160.0f * static_cast<float>(screen().y) / 1080.0f);
        e().stepUntil(until, maxFrames);
        input().touchUp(0, joystick() + stick * 160.0f * static_cast<float>(screen().y) / 1080.0f);
        e().stepFrames(2);
    }
    static float flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
    // Walks to a point as a player would: face it, walk a stretch, face it again.
    bool goTo(glm::vec3 point, float within = 0.3f) {
        for (int leg = 0; leg < 20 && flat(position(), point) > within; ++leg) {
            glm::vec3 level = point;
            level.y = eye().y;
            aimAt(level);
            glm::vec3 from = position();
            float legLength = std::min(6.0f, flat(from, point) - within * 0.5f);
            walk(glm::vec2(0, 1), [&] { return flat(position(), point) < within || flat(position(), from) >= legLength; }, 60 * 8);
        }
        return flat(position(), point) <= within + 0.05f;
    }
    // Walks through the points in order.
    bool route(std::initializer_list<glm::vec3> points) {
        for (glm::vec3 p : points)
            if (!goTo(p)) return false;
        return true;
    }
    // Picks a part up from the ground with the grab button.
    void pickUp(CarDetail* part) {
        ASSERT_NE(part, nullptr);
        ASSERT_TRUE(goTo(part->transform().position(), 1.3f));
        aimAt(part->transform().position());
        tap(UI_Manager::instance->getItem);
        ASSERT_EQ(hands->HeldBody(), part->gameObject().getComponent<Grabbex::DraggableRigidbody>());
    }
    // Stands at a point and looks at a slot until the carried part is taken out of the hands.
    void offerTo(InterectableObjects* target, glm::vec3 standAt) {
        ASSERT_TRUE(goTo(standAt));
        aimAt(target->transform().position());
        e().stepUntil([&] { return target->nowDetail != nullptr; }, 60 * 4);
        ASSERT_NE(target->nowDetail, nullptr) << target->gameObject().name() << " took nothing";
        EXPECT_EQ(hands->HeldBody(), nullptr) << "the slot took it out of the player's hands";
    }

    engine::NullAudioDevice& nullAudio() { return static_cast<engine::NullAudioDevice&>(game->audio->device()); }
    // Voices now playing the clip.
    int playing(const engine::ClipRef& clip) {
        int n = 0;
        for (const auto& [id, v] : nullAudio().voices()) n += v.clip == clip && v.state == engine::VoiceState::Playing;
        return n;
    }
};

} // namespace testing_support
