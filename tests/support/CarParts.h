#pragma once
// What the car tests and the scripted plays look for on a car and on the ground: a slot of the
// car by its object's name, and the loose part nearest to a point.
#include "engine/core/Engine.h"
#include "game/car/CarDetail.h"
#include "game/car/InterectableObjects.h"
#include "game/world/SpawnItemsManager.h"

#include <glm/geometric.hpp>

namespace testing_support {

// The slot on the object of that name under the car (null when there is none).
inline InterectableObjects* slotOf(const engine::Component& car, const char* name) {
    const engine::Transform* t = car.transform().find(name);
    return t ? t->gameObject().getComponent<InterectableObjects>() : nullptr;
}

// The loose part nearest to `from` that pred accepts: lying free, or a pooled copy in play (the
// pools hang under the spawner). Null when there is none.
template <class Pred>
CarDetail* nearestLoosePart(engine::Engine& e, glm::vec3 from, Pred pred) {
    CarDetail* best = nullptr;
    const engine::GameObject* pools = &SpawnItemsManager::instance->gameObject();
    for (CarDetail* d : e.findObjectsOfType<CarDetail>()) {
        const engine::GameObject* parent = d->gameObject().parent();
        if ((parent && parent != pools) || !d->gameObject().activeInHierarchy() || !pred(*d)) continue;
        if (!best || glm::distance(d->transform().position(), from) < glm::distance(best->transform().position(), from))
            best = d;
    }
    return best;
}

} // namespace testing_support
