#pragma once
// A roadside item spawn point: a set of spawn positions that fill once when the player comes near.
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
};
