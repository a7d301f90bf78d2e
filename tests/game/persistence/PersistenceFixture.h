#pragma once
// A car on flat ground with the game-mode manager, the spawner, the world save, the survival
// manager and analytics: the world save and restore and each car's own save, in a small scene.
#include "tests/game/CarSlotFixture.h"

#include "engine/core/Template.h"
#include "game/ads/AnalyticsManager.h"
#include "game/persistence/SaveCarParam.h"
#include "game/persistence/SaveItemManager.h"
#include "game/persistence/StoreKeys.h"
#include "game/survival/EatManager.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

class PersistenceFixture : public CarSlotFixture {
protected:
    SaveItemManager* saver = nullptr;
    EatManager* survival = nullptr;

    void SetUp() override {
        CarSlotFixture::SetUp();
        saver = SaveItemManager::instance;
        survival = managers->addComponent<EatManager>();
        survival->dehydrationRate = 0.0f;
        survival->currentHealth = 80.0f;
        survival->currentDehydration = 60.0f;
        e.createObject("analytics")->addComponent<AnalyticsManager>();
        platform::AnalyticsReporter::activate("key", dir.file("outbox.db"));
        player->transform().setPosition({0, 1, 0});
    }
    void TearDown() override { platform::AnalyticsReporter::deactivate(); }

    // A pool row of n inactive copies of a plain item ("water") or a canister ("fcan").
    std::vector<engine::GameObject*>& poolRow(const std::string& name, int n) {
        SpawnItemsPrefab row;
        for (int i = 0; i < n; ++i) {
            engine::GameObject* copy = e.createObject(name, managers);
            if (name.front() == 'f') copy->addComponent<FuelTankItem>()->currentVolume = 0.0f;
            copy->setActive(false);
            row.poolPrefabs.push_back(copy);
        }
        spawner->itemToSpawn.push_back(row);
        return spawner->itemToSpawn.back().poolPrefabs;
    }

    // A car of the car table standing at x with four panels (driver's side, passenger's side,
    // front, back) in its save's list; it starts in the next frame.
    SaveCarParam* savedCar(const std::string& name, float x) {
        newCar(x);
        car->gameObject().setName(name);
        car->fuelCapacity = 40.0f;
        auto* save = car->gameObject().addComponent<SaveCarParam>();
        save->CarNameInPrefs = name;
        save->savedObjects = {panel({-0.9f, 0.8f, 0}), panel({0.9f, 0.8f, 0}), panel({0, 1.0f, 1.8f}),
                              panel({0, 1.0f, -1.8f})};
        SpawnCarPrefab record;
        record.prefabNameResources = name;
        record.spawnedPrefab = &car->gameObject();
        spawner->CarsToSpawn.push_back(record);
        return save;
    }
    static engine::GameObject& bodyPart(SaveCarParam* save, int n) {
        return save->savedObjects[static_cast<std::size_t>(n)]->interactCollider->gameObject();
    }
    // The analytics events of a kind, in order, as their parameter texts.
    static std::vector<std::string> events(const std::string& name) {
        std::vector<std::string> out;
        for (const platform::AnalyticsRecord& r : platform::AnalyticsReporter::instance()->pending())
            if (r.name == name) out.push_back(r.paramsJson);
        return out;
    }
};

} // namespace testing_support
