/*
 * Builds one flat list of templates, a template repeated once per copy, from the guaranteed rows
 * and then the weighted draws. SpawnDrop creates an object for each entry that has a template, at
 * a random offset around the given position.
 */
#include "game/world/LootDrop.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

std::vector<const engine::Template*> LootDrop::GetGuaranteeedLoot() const {
    std::vector<const engine::Template*> out;
    for (const DropChangeItem& row : GuaranteedLootTable) {
        // Equal or reversed bounds give the minimum without a roll; 2 and 5 give 2, 3 or 4.
        const int count =
            row.MaxCountItem <= row.MinCountItem ? row.MinCountItem : engine::Random::range(row.MinCountItem, row.MaxCountItem);
        // A negative count becomes 0 before the cast, which would otherwise turn it into a huge
        // size.
        out.insert(out.end(), static_cast<std::size_t>(std::max(0, count)), row.Drop);
    }
    return out;
}

std::vector<const engine::Template*> LootDrop::GetRandomLoot(int ChangeCount) const {
    std::vector<const engine::Template*> out;
    if (ChangeCount <= 0) return out;
    float sum = 0.0f;
    for (const DropChangeItem& row : OneItemFromList) sum += row.Weight;
    float total = WeightToNoDrop;
    for (int k = 0; k < ChangeCount; ++k) {
        // With row weights of 50 and a no-drop weight of 100, the first draw hits a row 50 times
        // in 150, the second 50 in 200.
        total += sum;
        const float r = engine::Random::range(0.0f, total);
        float partial = 0.0f;
        for (const DropChangeItem& row : OneItemFromList) {
            partial += row.Weight;
            // A draw at or past the sum of the row weights matches no row and adds nothing.
            if (r < partial) {
                // Both ends included here: a row of 1 to 3 gives one, two or three.
                const int count = engine::Random::range(row.MinCountItem, row.MaxCountItem + 1);
                out.insert(out.end(), static_cast<std::size_t>(std::max(0, count)), row.Drop);
                break;
            }
        }
    }
    return out;
}

void LootDrop::SpawnDrop(engine::Engine& engine, const engine::Transform& _position, int _count, float _range) const {
    std::vector<const engine::Template*> loot = GetGuaranteeedLoot();
    std::vector<const engine::Template*> extra = GetRandomLoot(_count);
    loot.insert(loot.end(), extra.begin(), extra.end());
    const glm::vec3 at = _position.position();
    for (const engine::Template* t : loot) {
        if (!t) continue;
        // The height offset is zero, so the whole drop starts level with the given position.
        const glm::vec3 offset(engine::Random::range(-_range, _range), 0.0f, engine::Random::range(-_range, _range));
        engine.instantiate(*t, at + offset, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}
