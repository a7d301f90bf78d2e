#pragma once
// A roadside item spawn point: a set of spawn positions that fill once when the player comes
// near. Its object carries a collider on the spawner's item-point layer.
#include "engine/core/Component.h"

#include <vector>

namespace engine {
class Transform;
}

class SpawnItemPoint : public engine::Component {
public:
    std::vector<engine::Transform*> spawnPoints;
    // Filled since the last reset (the road relocation clears it).
    bool usedSpawn = false;

    // Fills the point once, through the scene's spawner.
    void SpawnItems();
    // Authoring: the positions are the active RandomDrop markers here and below, depth first.
    void CallMyMethod();
    void MyMethod();
};
