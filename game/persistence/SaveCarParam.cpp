/*
 * Brings a car's detachable parts and fuel back when the car starts, and puts them into the store
 * when the world save asks. On start the car joins SaveItemManager's list and runs a routine that
 * kills the engine; once the frame has ended, it either strips the first car of a new world or
 * reads the key of each part. A part's index in savedObjects is its number in the store, so
 * reading and writing must see the same order. Writing only sets and deletes keys; the caller
 * saves the store.
 */
#include "game/persistence/SaveCarParam.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/storage/SettingsStore.h"
#include "game/car/InterectableObjects.h"
#include "game/flow/GameModeManager.h"
#include "game/persistence/SaveItemManager.h"
#include "game/persistence/StoreKeys.h"
#include "game/persistence/StoredValues.h"
#include "game/world/SpawnItemsManager.h"
#include "platform/vehicle/VehicleController.h"

#include <glm/geometric.hpp>
#include <utility>

namespace {

constexpr const char* kFirstCar = "1_j_car";
constexpr float kFittedTolerance = 0.3f;

// Parts the save takes off (a car set up or restored as it appears) come off without the clank
// of a player pulling them.
void takeOffQuietly(InterectableObjects& slot) {
    engine::ClipRef clank = std::exchange(slot.removeClip, nullptr);
    slot.Demontage();
    slot.removeClip = std::move(clank);
}

engine::GameObject* partOf(const InterectableObjects* slot) {
    engine::MeshCollider* c = slot ? slot->interactCollider.get() : nullptr;
    return c ? &c->gameObject() : nullptr;
}

} // namespace

void SaveCarParam::start() {
    if (SaveItemManager::instance) SaveItemManager::instance->CarsForSave.push_back(this);
    startRoutine(GetSaves());
}

engine::Routine SaveCarParam::GetSaves() {
    car = gameObject().getComponent<platform::VehicleController>();
    // Plain engine is the member here; engine:: still finds the namespace, because lookup before
    // :: passes over variables.
    if (engine) engine->speed = 0.0f;
    if (car) {
        // Every car is met with a dead engine; fitting one gives the torque back.
        car->maxEngineTorque = 0.0f;
        car->stopEngine();
    }
    if (SpawnItemsManager* spawner = SpawnItemsManager::instance)
        for (InterectableObjects* slot : savedObjects)
            if (engine::GameObject* part = partOf(slot)) spawner->otherItems.push_back(part);
    co_await engine::EndOfFrame{};

    // The world save writes PlayerPos, so the key tells a saved world from a new one. Saves wait
    // for SetUp(), which keeps an early one from writing the key before this test.
    const bool savedWorld = engine::SettingsStore::shared().hasKey(StoreKeys::PlayerPos);
    if (CarNameInPrefs == kFirstCar && !savedWorld) {
        engine::Log::debug("This FirstSpawn");
        SetupFirstModel();
    } else {
        engine::Log::debug(CarNameInPrefs == kFirstCar ? "No FirstSpawn" : "First spawn other car");
        GetSaveItems();
    }
    setUp_ = true;
}

void SaveCarParam::SetupFirstModel() {
    // Driver's side, passenger's side, front, back: each part starts clear of the car.
    const glm::vec3 push[] = {{-2, 0, 0}, {2, 0, 0}, {0, 0, 2}, {0, 0, -2}};
    // Pushed before being taken off, so the offset adds to the local position the part has on the
    // car. Slot 0 moves by -2 on x, slot 3 by -2 on z; a fifth slot gets no push but is still
    // taken off below.
    for (std::size_t i = 0; i < savedObjects.size() && i < std::size(push); ++i)
        if (engine::GameObject* part = partOf(savedObjects[i]))
            part->transform().setLocalPosition(part->transform().localPosition() + push[i]);
    if (car) car->fuelLevel = 0.55f * car->fuelCapacity;
    for (InterectableObjects* slot : savedObjects)
        if (slot) takeOffQuietly(*slot);
}

void SaveCarParam::GetSaveItems() {
    engine::SettingsStore& store = engine::SettingsStore::shared();
    // A null slot is skipped but uses up its number, so later parts still match their keys: part 2
    // of "1_j_car" is "1_j_car2".
    for (std::size_t n = 0; n < savedObjects.size(); ++n) {
        InterectableObjects* slot = savedObjects[n];
        if (!slot) continue;
        const std::string key = StoreKeys::carPart(CarNameInPrefs, static_cast<int>(n));
        if (store.hasKey(key)) {
            const std::string text = store.getString(key);
            engine::Log::debug(text);
            StringToSetTransform(*slot, text, key);
        } else {
            // Never saved, or out of reach at the last save: the part is missing from the car
            // and waits hidden for the spawner's car-part loot.
            takeOffQuietly(*slot);
            if (engine::GameObject* part = partOf(slot)) part->setActive(false);
        }
    }
    if (car && !savedObjects.empty()) car->fuelLevel = StoredValues::carFuel(StoreKeys::carFuel(CarNameInPrefs), car->fuelCapacity);
}

void SaveCarParam::StringToSetTransform(InterectableObjects& item, const std::string& save, const std::string& key) {
    glm::vec3 pos, euler;
    if (!SaveItemManager::DecodePlacement(save, pos, euler, key)) {
        item.gameObject().setActive(false);
        return;
    }
    engine::GameObject* part = partOf(&item);
    if (!part) return;
    // Only the position decides: a part stored 0.2 away keeps its fitted place and angles, one
    // stored 1.5 away is taken off and laid there. The car must already stand at its own saved
    // placement for this comparison to mean anything.
    const float d = glm::distance(pos, part->transform().position());
    if (d <= kFittedTolerance) return; // where the car holds it: it stays fitted
    engine::Log::debug(engine::numberToText(d));
    takeOffQuietly(item);
    part->transform().setPosition(pos);
    part->transform().setEulerAngles(euler);
}

void SaveCarParam::SaveCarItems() {
    engine::Log::debug("SaveCarItem");
    engine::SettingsStore& store = engine::SettingsStore::shared();
    SpawnItemsManager* spawner = SpawnItemsManager::instance;
    GameModeManager* gm = GameModeManager::instance;
    const engine::GameObject* player = gm ? gm->player.get() : nullptr;
    for (std::size_t n = 0; n < savedObjects.size(); ++n) {
        engine::GameObject* part = partOf(savedObjects[n]);
        if (!part) continue;
        const std::string key = StoreKeys::carPart(CarNameInPrefs, static_cast<int>(n));
        const bool near = spawner && player &&
                          glm::distance(part->transform().position(), player->transform().position()) < spawner->radius;
        // A deleted key is a record too: GetSaveItems reads it as a part that is off the car and
        // hidden.
        if (near && part->activeSelf()) store.setString(key, SaveItemManager::TransformItemToString(part->transform()));
        else store.deleteKey(key);
    }
    if (car) store.setFloat(StoreKeys::carFuel(CarNameInPrefs), car->fuelLevel);
}

void SaveCarParam::fixedUpdate() {
    engine::Animator* animator = engine.get();
    if (!animator || !car) return;
    // 3000 rpm gives speed 2, 1500 gives 1. With the engine stopped the speed is set to 0 once and
    // then left alone.
    if (car->engineRunning()) animator->speed = car->engineRPM() / 1500.0f;
    else if (animator->speed != 0.0f) animator->speed = 0.0f;
}

void SaveCarParam::GetItems() {
    savedObjects.clear();
    CarNameInPrefs = gameObject().name();
    for (InterectableObjects* slot : gameObject().getComponentsInChildren<InterectableObjects>())
        if (slot->dragObj) savedObjects.push_back(slot);
}
