/*
 * Leads from a Bullet object back to its record, with the user index choosing the slot map and the
 * second one the slot.
 */
#include "engine/physics/PhysicsRecords.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace engine {

BodyRecord* PhysicsRecords::bodyOf(const btCollisionObject* o) const {
    if (o->getUserIndex() != kBodyObject) return nullptr;
    return &bodies_.at(static_cast<std::uint32_t>(o->getUserIndex2()));
}

ColliderRecord* PhysicsRecords::colliderOf(const btCollisionObject* o, int childIndex) const {
    if (o->getUserIndex() == kColliderObject) return &colliders_.at(static_cast<std::uint32_t>(o->getUserIndex2()));
    if (o->getUserIndex() == kBodyObject) {
        const BodyRecord& b = bodies_.at(static_cast<std::uint32_t>(o->getUserIndex2()));
        // A direct body gives its first solid whatever the child index. Otherwise, with three
        // solids, 2 gives the last and -1 or 3 gives null.
        if (b.direct && !b.solids.empty()) return b.solids[0];
        if (childIndex >= 0 && childIndex < static_cast<int>(b.solids.size()))
            return b.solids[static_cast<std::size_t>(childIndex)];
    }
    return nullptr;
}

} // namespace engine
