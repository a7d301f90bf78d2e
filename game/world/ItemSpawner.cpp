/*
 * Fills each entry's poolPrefab on the component's first frame through prewarmPool(), which
 * SpawnItemsManager also uses for its rows.
 */
#include "game/world/ItemSpawner.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

#include <glm/gtc/quaternion.hpp>

void prewarmPool(engine::Transform& parent, const engine::Template* prefab, int count,
                 std::vector<engine::GameObject*>& copies) {
    if (!prefab) return;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* copy = parent.gameObject().engine().instantiate(*prefab, &parent);
        copy->setActive(false);
        copy->transform().setPosition(glm::vec3(0.0f));
        copy->transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // Appended in creation order: a copy's place in the list is the pool index by which a
        // restored save finds the spawner's copies.
        copies.push_back(copy);
    }
}

void ItemSpawner::start() {
    for (SpawnGameItem& item : gameItems) prewarmPool(transform(), item.prefab, item.pool, item.poolPrefab);
}
