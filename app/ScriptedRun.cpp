#include "app/ScriptedRun.h"

#include "app/GameRuntime.h"
#include "content/scenes/Scenes.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/UI_Manager.h"
#include "game/world/SpawnItemsManager.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelCollider.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

using engine::KeyCode;

constexpr int kRightButton = 1;
constexpr int kEngineButtonFinger = 5;
// Frames between the seat and the engine button's press.
constexpr int kSeatedFrames = 3;

// The car nearest to the player among those standing on the road, the first car first.
platform::VehicleController* carToTake(const engine::GameObject* player) {
    SpawnItemsManager* spawner = SpawnItemsManager::instance;
    if (!spawner) return nullptr;
    platform::VehicleController* best = nullptr;
    float bestDistance = 0.0f;
    for (SpawnCarPrefab& r : spawner->CarsToSpawn) {
        engine::GameObject* o = r.spawnedPrefab;
        if (!o || !o->activeInHierarchy()) continue;
        auto* car = o->getComponent<platform::VehicleController>();
        if (!car) continue;
        if (&r == &spawner->CarsToSpawn.front()) return car;
        const float d = player ? glm::distance(o->transform().position(), player->transform().position()) : 0.0f;
        if (!best || d < bestDistance) {
            best = car;
            bestDistance = d;
        }
    }
    return best;
}

// What a player has done to a found car before driving off: an engine in the bay, a full tank
// and a wheel on every hub.
void ready(platform::VehicleController& car) {
    if (car.maxEngineTorque <= 0.0f) car.maxEngineTorque = 140.0f;
    car.fuelLevel = car.fuelCapacity;
    float radius = 0.0f;
    for (const platform::WheelCollider* w : car.wheels()) radius = std::max(radius, w->radius);
    for (platform::WheelCollider* w : car.wheels()) w->radius = radius;
}

} // namespace

ScriptedRun::ScriptedRun(GameRuntime& runtime, std::uint64_t seed, Plan plan)
    : runtime_(runtime), plan_(plan), random_(static_cast<std::minstd_rand::result_type>(seed % 2147483646u + 1u)) {
    runtime_.engine.scenes().loadScene(content::kGameScene);
}

ScriptedRun::Phase ScriptedRun::phase() const {
    if (frame_ < plan_.settleFrames) return Phase::Settling;
    if (frame_ < plan_.settleFrames + plan_.walkFrames) return Phase::Walking;
    if (frame_ < totalFrames()) return Phase::Driving;
    return Phase::Done;
}

bool ScriptedRun::step() {
    switch (phase()) {
    case Phase::Settling: break;
    case Phase::Walking: walk(frame_ - plan_.settleFrames); break;
    case Phase::Driving: drive(frame_ - plan_.settleFrames - plan_.walkFrames); break;
    case Phase::Done: return false;
    }
    runtime_.engine.step();
    ++frame_;
    if (car_) {
        const float x = car_->transform().position().x;
        if (x < lastCarX_ - 100.0f) ++relocations_;
        lastCarX_ = x;
    }
    return true;
}

void ScriptedRun::walk(int t) {
    engine::Input& in = runtime_.input;
    if (t == 0) in.keyDown(KeyCode::W);
    // Running for the middle third of the walk.
    if (t == plan_.walkFrames / 3) in.keyDown(KeyCode::LeftShift);
    if (t == 2 * plan_.walkFrames / 3) in.keyUp(KeyCode::LeftShift);
    // A jump now and then.
    if (t % 420 == 200) in.keyDown(KeyCode::Space);
    if (t % 420 == 201) in.keyUp(KeyCode::Space);
    // Looking about with the right button: a drag one way, then as far back.
    if (lookFrames_ == 0 && t % 240 == 60) {
        in.mouseDown(kRightButton);
        lookFrames_ = 40;
        lookDx_ = static_cast<float>(std::uniform_int_distribution<int>(-8, 8)(random_));
    }
    if (lookFrames_ > 0) {
        in.mouseMotion({lookFrames_ > 20 ? lookDx_ : -lookDx_, 0.0f});
        if (--lookFrames_ == 0) in.mouseUp(kRightButton);
    }
    if (t == plan_.walkFrames - 1) {
        in.keyUp(KeyCode::W);
        if (lookFrames_ > 0) in.mouseUp(kRightButton);
        lookFrames_ = 0;
    }
}

void ScriptedRun::getIn() {
    GameModeManager* gm = GameModeManager::instance;
    if (!gm) return;
    car_ = carToTake(gm->player.get());
    if (!car_) return;
    ready(*car_);
    // What the driver's seat does when the player uses it.
    gm->SeatCar(car_);
    lastCarX_ = car_->transform().position().x;
    laneZ_ = car_->transform().position().z;
}

void ScriptedRun::drive(int t) {
    engine::Input& in = runtime_.input;
    if (t == 0) getIn();
    if (!car_) return;
    UI_Manager* ui = UI_Manager::instance;
    engine::GameObject* button = ui ? ui->StaertEngin : nullptr;
    auto* rect = button ? button->getComponent<engine::RectTransform>() : nullptr;
    if (rect && t == kSeatedFrames && button->activeInHierarchy()) in.touchDown(kEngineButtonFinger, rect->screenRect().center());
    if (rect && t == kSeatedFrames + 1) in.touchUp(kEngineButtonFinger, rect->screenRect().center());
    if (t == kSeatedFrames + 2) in.keyDown(KeyCode::W);
    if (t > kSeatedFrames + 2) {
        // Heading down the road (+x) the left is +z: aim back at the lane a few metres ahead.
        const engine::Transform& ct = car_->transform();
        const float ahead = ct.position().z + 4.0f * ct.forward().z - laneZ_;
        steer(ahead < -0.3f ? -1 : ahead > 0.3f ? 1 : 0);
    }
    if (t == plan_.driveFrames - 1) {
        in.keyUp(KeyCode::W);
        steer(0);
    }
}

void ScriptedRun::steer(int want) {
    if (want == steering_) return;
    engine::Input& in = runtime_.input;
    if (steering_) in.keyUp(steering_ < 0 ? KeyCode::A : KeyCode::D);
    if (want) in.keyDown(want < 0 ? KeyCode::A : KeyCode::D);
    steering_ = want;
}

} // namespace app
