#include "content/scenes/StarterLoot.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Template.h"
#include "engine/storage/SettingsStore.h"
#include "game/persistence/StoreKeys.h"
#include "game/world/SpawnItemsManager.h"

namespace content {

namespace {

// The first copy of the named item's row that is not in play.
engine::GameObject* freeCopy(SpawnItemsManager& spawner, const std::string& item) {
    for (SpawnItemsPrefab& row : spawner.itemToSpawn) {
        if (!row.prefab || row.prefab->name != item) continue;
        for (engine::GameObject* copy : row.poolPrefabs)
            if (!copy->activeSelf()) return copy;
    }
    return nullptr;
}

} // namespace

void StarterLoot::update() {
    // Once, on the first frame, after the spawner has made its pools in its start.
    setEnabled(false);
    SpawnItemsManager* spawner = SpawnItemsManager::instance;
    if (!spawner || engine::SettingsStore::shared().hasKey(StoreKeys::PlayerPos)) return;
    for (const Spot& s : spots) {
        engine::GameObject* copy = freeCopy(*spawner, s.item);
        if (!copy) continue;
        copy->transform().setPosition(s.at);
        copy->transform().setRotation(engine::math::euler(s.euler.x, s.euler.y, s.euler.z));
        copy->setActive(true);
    }
}

} // namespace content
