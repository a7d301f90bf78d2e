/*
 * Rolls once for each location the player comes near, marks it used either way, and latches a flag
 * when a roll succeeds.
 */
#include "game/world/CarSpawner.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

#include <glm/geometric.hpp>

namespace {
constexpr float kWatchDistance = 50.0f;
}

void CarSpawner::update() {
    if (!player) return;
    for (SpawnPoint& p : spawnPoints) {
        if (p.used || !p.position || glm::distance(p.position->position(), player->position()) > kWatchDistance)
            continue;
        const float roll = engine::Random::range(0.0f, 100.0f);
        p.used = true;
        // At the default 0.5 about one roll in 200 succeeds.
        if (roll < spawnChance) spawnCompleted = true;
    }
}
