#pragma once
// The item spawner of the game scene: item tables and pools, car records and spawn locations.
// The pools, the search around the player and the rolls arrive with the spawning code; what is
// here is the data the rest of the game already reads.
#include "engine/core/Component.h"
#include "engine/core/Layers.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
struct Template;
} // namespace engine

class SpawnItemPoint;

// One row of an item table.
struct SpawnItemsPrefab {
    const engine::Template* prefab = nullptr;
    std::uint8_t chanse = 0;
    std::uint8_t pool = 0;
    std::vector<engine::GameObject*> poolPrefabs;
};

// One row of the car table.
struct SpawnCarPrefab {
    std::string prefabNameResources;
    std::uint8_t chanse = 20;
    engine::GameObject* spawnedPrefab = nullptr;
};

// One car spawn location.
struct SpawnPoint {
    engine::Transform* position = nullptr;
    bool used = false;
};

class SpawnItemsManager : public engine::Component {
public:
    static SpawnItemsManager* instance;

    std::vector<SpawnItemsPrefab> itemToSpawn;
    std::vector<engine::GameObject*> otherItems;
    std::vector<SpawnItemsPrefab> itemToSpawnEat;
    std::vector<SpawnItemsPrefab> itemToSpawnWheels;
    std::vector<SpawnItemsPrefab> itemToSpawnEngines;
    std::vector<SpawnCarPrefab> CarsToSpawn;
    std::vector<SpawnPoint> spawnPoints;
    std::vector<SpawnItemPoint*> spawnItemsPoint;
    engine::Transform* spawnFirst = nullptr;
    std::string firstNameCar;
    float radius = 50.0f;
    engine::LayerMask findItemLayer = 0;
    glm::vec3 lastPosPlayer{0.0f};

    // Authoring: wipes the stored-settings store (achievements are kept).
    void ClearAllPrefs();
    // Drops one item in front of the player (the loot ad's reward); arrives with world population.
    void SpawnForReward();

protected:
    void awake() override;
    void onDestroy() override;
};
