#pragma once
// A car-location watcher of its own: each of its locations has one chance roll when the player
// comes within 50 m. It creates nothing; it only records whether a roll came up.
#include "engine/core/Component.h"
#include "game/world/SpawnItemsManager.h"

#include <vector>

class CarSpawner : public engine::Component {
public:
    std::vector<SpawnPoint> spawnPoints;
    engine::Transform* player = nullptr;
    float spawnChance = 0.5f; // on a 0 to 100 scale

    bool spawnCompletedFlag() const { return spawnCompleted; }
    void update() override;

private:
    bool spawnCompleted = false;
};
