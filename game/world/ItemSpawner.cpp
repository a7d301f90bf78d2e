/*
 * Fills each row's pool with parked copies at start-up; a row without a prefab keeps an empty
 * pool.
 */
#include "game/world/ItemSpawner.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

#include <glm/gtc/quaternion.hpp>

void ItemSpawner::start() {
    for (SpawnGameItem& item : gameItems) {
        if (!item.prefab) continue;
        for (int i = 0; i < item.pool; ++i) {
            engine::GameObject* copy = engine().instantiate(*item.prefab, &transform());
            copy->setActive(false);
            copy->transform().setPosition(glm::vec3(0.0f));
            // The quaternion takes w first, so this is no rotation.
            copy->transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            item.poolPrefab.push_back(copy);
        }
    }
}
