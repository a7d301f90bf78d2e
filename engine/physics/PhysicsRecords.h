#pragma once
// The world's records of its bodies and colliders, by id, and the ways from a Bullet object
// back to them: a Bullet object's user index says what it stands for, its user pointer is the
// component and its second user index the slot of the component's record.
#include "engine/physics/BodyRecord.h"
#include "engine/physics/ColliderRecord.h"

class btCollisionObject;

namespace engine {

class PhysicsRecords {
public:
    // What a Bullet object stands for (its user index).
    static constexpr int kBodyObject = 1;
    static constexpr int kColliderObject = 2;

    SlotMap<BodyRecord>& bodies() { return bodies_; }
    SlotMap<ColliderRecord>& colliders() { return colliders_; }
    // The record an id names, or null once it is gone.
    BodyRecord* find(BodyId id) const { return bodies_.find(id); }
    ColliderRecord* find(ColliderId id) const { return colliders_.find(id); }

    // The record of a body's Bullet object, or null for any other object.
    BodyRecord* bodyOf(const btCollisionObject* o) const;
    // The collider a Bullet object (and child shape, or -1) stands for, or null.
    ColliderRecord* colliderOf(const btCollisionObject* o, int childIndex) const;

private:
    SlotMap<BodyRecord> bodies_;
    SlotMap<ColliderRecord> colliders_;
};

} // namespace engine
