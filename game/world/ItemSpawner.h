#pragma once
// Pre-warms pools of game items: on its first frame it creates each entry's copies, inactive,
// under itself.
#include "engine/core/Component.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
class Transform;
struct Template;
} // namespace engine

// Makes `count` copies of the template under `parent`, each inactive at the world's origin with
// no rotation, and appends them to `copies`; no template makes none. The spawner's pools are made
// the same way.
void prewarmPool(engine::Transform& parent, const engine::Template* prefab, int count,
                 std::vector<engine::GameObject*>& copies);

struct SpawnGameItem {
    const engine::Template* prefab = nullptr;
    std::uint8_t pool = 1; // 1 to 50
    std::vector<engine::GameObject*> poolPrefab;
};

class ItemSpawner : public engine::Component {
public:
    std::vector<SpawnGameItem> gameItems;

protected:
    void start() override;
};
