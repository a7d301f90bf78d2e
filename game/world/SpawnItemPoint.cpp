/*
 * Passes the stored positions to the spawner once; without a spawner the point stays unused, so a
 * later call can still fill it.
 */
#include "game/world/SpawnItemPoint.h"

#include "engine/core/GameObject.h"
#include "game/world/RandomDrop.h"
#include "game/world/SpawnItemsManager.h"

void SpawnItemPoint::SpawnItems() {
    if (usedSpawn || !SpawnItemsManager::instance) return;
    SpawnItemsManager::instance->SpawnItems(spawnPoints);
    usedSpawn = true;
}

void SpawnItemPoint::CallMyMethod() { MyMethod(); }

void SpawnItemPoint::MyMethod() {
    // Cleared so that a repeated run lists no marker twice.
    spawnPoints.clear();
    for (RandomDrop* marker : gameObject().getComponentsInChildren<RandomDrop>())
        spawnPoints.push_back(&marker->transform());
}
