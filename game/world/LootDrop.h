#pragma once
// A loot table: rows that always drop and rows of a weighted draw with a weight for "nothing".
// Its copies are fresh objects outside the item pools: no item identity, never saved.
#include <vector>

namespace engine {
class Engine;
class Transform;
struct Template;
} // namespace engine

// One row of a loot table.
struct DropChangeItem {
    float Weight = 0.0f;
    const engine::Template* Drop = nullptr;
    int MinCountItem = 0;
    int MaxCountItem = 0;
};

struct LootDrop {
    std::vector<DropChangeItem> GuaranteedLootTable;
    std::vector<DropChangeItem> OneItemFromList{DropChangeItem{}};
    float WeightToNoDrop = 100.0f;

    // Every guaranteed row, MinCountItem up to but excluding MaxCountItem copies each.
    std::vector<const engine::Template*> GetGuaranteeedLoot() const;
    // ChangeCount weighted draws; the running total grows by the row weights before each draw.
    std::vector<const engine::Template*> GetRandomLoot(int ChangeCount) const;
    // Creates the guaranteed and the random loot scattered by up to _range on x and z.
    void SpawnDrop(engine::Engine& engine, const engine::Transform& _position, int _count, float _range) const;
};
