#pragma once
// Pre-warms pools of game items: on its first frame it creates each entry's copies, inactive,
// under itself.
#include "engine/core/Component.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
struct Template;
} // namespace engine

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
