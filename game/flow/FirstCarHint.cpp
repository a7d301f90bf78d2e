/*
 * Casts a ray from the walking player's eye each frame until it meets the first car in the
 * spawner's list, then shows what Lacks() reports about that car. The stored key ends the search
 * for good, and done_ spares the later frames the lookup.
 */
#include "game/flow/FirstCarHint.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/storage/SettingsStore.h"
#include "game/car/CarDetail.h"
#include "game/car/InterectableObjects.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/UI_Manager.h"
#include "game/handling/DraggableRigidbodyController.h"
#include "game/persistence/StoreKeys.h"
#include "game/world/SpawnItemsManager.h"
#include "platform/localization/Localization.h"
#include "platform/vehicle/VehicleController.h"

#include <vector>

std::string FirstCarHint::Lacks(const engine::GameObject& car) {
    using platform::Localization;
    const auto* vc = car.getComponent<platform::VehicleController>();
    if (!vc) return "";
    std::vector<std::string> lacks;
    if (vc->maxEngineTorque == 0.0f) lacks.push_back(Localization::term("LacksEngine"));
    for (const InterectableObjects* slot : car.getComponentsInChildren<InterectableObjects>(true))
        if (slot->modifacation && slot->typeDetailMontage == DetailType::Wheel && !slot->nowDetail) {
            // One empty wheel slot is enough: without the break, a car missing three wheels would
            // name the wheel three times.
            lacks.push_back(Localization::term("LacksWheel"));
            break;
        }
    if (vc->fuelLevel <= 0.0f) lacks.push_back(Localization::term("LacksFuel"));
    if (lacks.empty()) return "";
    // lacks[0] exists because the empty case has returned above; the separator goes before each
    // later item only.
    std::string line = Localization::term("CarLacks") + " " + lacks[0];
    for (std::size_t i = 1; i < lacks.size(); ++i) line += Localization::term("ListSeparator") + lacks[i];
    return line;
}

void FirstCarHint::update() {
    if (done_) return;
    engine::SettingsStore& store = engine::SettingsStore::shared();
    if (store.hasKey(StoreKeys::FirstCarHint)) {
        done_ = true;
        return;
    }
    GameModeManager* gm = GameModeManager::instance;
    SpawnItemsManager* spawner = SpawnItemsManager::instance;
    // A set myCar means the player is driving, so the hint waits until the player is on foot.
    if (!gm || gm->myCar || !gm->dragController || !gm->dragController->m_camera || !spawner || !UI_Manager::instance ||
        spawner->CarsToSpawn.empty())
        return;
    engine::GameObject* car = spawner->CarsToSpawn.front().spawnedPrefab;
    if (!car || !car->activeInHierarchy()) return;
    const engine::Transform& eye = gm->dragController->m_camera->transform();
    engine::RaycastHit hit;
    // The ray usually meets a part of the car, so the root of what it hit is compared with the
    // car.
    if (!engine::Physics::raycast(eye.position(), eye.forward(), hit, lookRange, gm->dragController->m_grabMask) ||
        !hit.transform() || &hit.transform()->root()->gameObject() != car)
        return;
    // The hint is spent at the first hit, even when the car lacks nothing and no line is shown.
    done_ = true;
    store.setInt(StoreKeys::FirstCarHint, 1);
    store.save();
    const std::string line = Lacks(*car);
    if (!line.empty()) UI_Manager::instance->startRoutine(UI_Manager::instance->OpenAchivments(line, 2.0f));
}
