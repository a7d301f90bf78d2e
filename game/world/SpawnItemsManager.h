#pragma once
// The item spawner of the game scene: the item tables and their pools, the search around the
// player, the roll at each roadside spawn position, the car table and its locations, and the
// rewarded drop in front of the player. Nothing is created during play: every item copy exists
// from start-up and spawning only moves and activates it.
#include "engine/core/Component.h"
#include "engine/core/Layers.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace engine {
class Collider;
class GameObject;
class Transform;
struct Template;
} // namespace engine

class SpawnItemPoint;

// One row of an item table.
struct SpawnItemsPrefab {
    const engine::Template* prefab = nullptr;
    std::uint8_t chanse = 0; // 0 to 100
    std::uint8_t pool = 0;   // 0 to 50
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

    // One roll at each position, in order.
    void SpawnItems(const std::vector<engine::Transform*>& positions);
    // The search around the player; restore mode consumes the nearby points without spawning.
    engine::Routine findObjects(bool startSpawnSaved);
    // Places the first car of a new world at spawnFirst.
    void FirstCarSpawn();
    // The car roll at every free location near the player.
    void SpawnCar();
    // Drops one item or car part in front of the player (the loot ad's reward).
    void SpawnForReward();

    // Authoring steps, run when the scene is built.
    void ConnectAllItems();
    void GetAllPoint();
    void GetAllCarsToSpawn();
    void GetAllCarSpawn();
    // Wipes the stored-settings store (achievements are kept).
    void ClearAllPrefs();
    // The pools, the first car or the saved world and every car model are made (its first frame ran).
    bool Started() const { return started_; }

protected:
    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onDestroy() override;
#ifndef NDEBUG
    // Developer builds: the L key drops a reward without watching an ad.
    void update() override;
#endif

private:
    glm::vec3 playerPosition() const;
    bool started_ = false;
    // Places the first inactive copy of the row at pos, else recycles the first one beyond the
    // radius. refillRecycled: a recycled canister gets a fresh fill too. False when nothing moved.
    bool placeFromRow(SpawnItemsPrefab& row, glm::vec3 pos, bool refillRecycled);
    // The roadside roll's car part: one lying far away and unused, placed at pos.
    void placeFarPart(glm::vec3 pos);
    // The reward's car part dropped at drop; false when the drawn ones do not qualify.
    bool placeRewardPart(glm::vec3 drop, glm::vec3 from);
    void place(engine::GameObject& item, glm::vec3 pos, bool fill);

    std::vector<engine::Collider*> found_; // the search's overlap, kept so it allocates nothing
};
