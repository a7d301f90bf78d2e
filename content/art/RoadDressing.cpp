/*
 * Makes a fixed pool of prop objects for each tile once, then only moves, tints, shows or hides
 * them as the road goes on. build must come first, since it sets the period, the seed and the
 * pools that relocated and dress rely on. relocated shifts first_ and hands each group its new
 * stretch number; dress turns that number into placements through dressingPlan.
 */
#include "content/art/RoadDressing.h"

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>

namespace content {

void RoadDressing::build(const std::vector<engine::GameObject*>& tiles, float period, std::uint64_t seed) {
    period_ = period;
    seed_ = seed;
    const PropKit kit = makePropKit(period);
    const auto capacity = dressingCapacity();
    groups_.assign(tiles.size(), Group{});
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        engine::GameObject* holder = gameObject().engine().createObject("Dressing", tiles[i]);
        for (int k = 0; k < kPropKinds; ++k) {
            const KitProp& prop = kit[static_cast<std::size_t>(k)];
            for (int n = 0; n < capacity[static_cast<std::size_t>(k)]; ++n)
                groups_[i].slots[static_cast<std::size_t>(k)].push_back(prop.blueprint.place(holder, prop.name, glm::vec3(0.0f)));
        }
    }
    // With seven tiles this is -3, so the middle one, index 3, shows stretch 0.
    first_ = -tilesEachSide();
    for (std::size_t i = 0; i < groups_.size(); ++i) dress(groups_[i], first_ + static_cast<std::int64_t>(i));
}

void RoadDressing::relocated(float dx) {
    if (!(period_ > 0.0f) || seed_ == 0) return; // every stretch alike: nothing to redraw
    // Rounding takes up small errors in dx: with a period of 300, a shift of -299.9 gives one step
    // and +300 gives minus one.
    const auto steps = static_cast<std::int64_t>(std::lround(-dx / period_));
    if (steps == 0) return;
    first_ += steps;
    for (std::size_t i = 0; i < groups_.size(); ++i) dress(groups_[i], first_ + static_cast<std::int64_t>(i));
}

void RoadDressing::dress(Group& group, std::int64_t stretch) {
    std::array<std::size_t, kPropKinds> used{};
    dressingPlan(plan_, period_, seed_, stretch);
    for (const Placement& p : plan_) {
        const auto k = static_cast<std::size_t>(p.kind);
        if (used[k] >= group.slots[k].size()) continue; // more than it was built for: never, by the plan's caps
        engine::GameObject* o = group.slots[k][used[k]++];
        engine::Transform& t = o->transform();
        t.setLocalPosition(p.pos);
        t.setLocalEulerAngles(glm::vec3(0.0f, p.yaw, 0.0f));
        t.setLocalScale(p.scale);
        if (auto* r = o->getComponent<engine::MeshRenderer>()) r->material.color = p.tint;
        o->setActive(true);
    }
    // Slots beyond those used may still show the last stretch's props, so they must be hidden.
    for (std::size_t k = 0; k < group.slots.size(); ++k)
        for (std::size_t n = used[k]; n < group.slots[k].size(); ++n) group.slots[k][n]->setActive(false);
}

} // namespace content
