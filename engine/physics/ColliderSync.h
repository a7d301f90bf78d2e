#pragma once
// The colliders' side of the sync: each collider's body (the nearest one up its hierarchy) and
// Bullet shape, and the own Bullet objects of static colliders and triggers, built, placed and
// taken out.
#include <cstdint>

class btDiscreteDynamicsWorld;

namespace engine {

struct BodyRecord;
struct ColliderRecord;
class PhysicsRecords;
class PhysicsWorld;
class SyncQueues;

class ColliderSync {
public:
    ColliderSync(PhysicsWorld& world, PhysicsRecords& records, SyncQueues& queues);

    // Finds the collider's body when that may have changed, and rebuilds its shape when its
    // settings changed or it moves between a body and the static world.
    void resolve(ColliderRecord& c);
    // Builds, rebuilds or removes the own object to match what the collider is now.
    void refreshOwnObject(ColliderRecord& c);
    void removeOwnObject(ColliderRecord& c);
    // Places the own objects of moved static colliders; asks for rebuilds of rescaled or
    // relayered ones.
    void placeMoved();
    void setOwner(ColliderRecord& c, BodyRecord* owner);

    // Own objects of triggers in the world: none means no trigger can fire.
    int triggerObjects() const { return triggerObjects_; }

private:
    void placeOwnObject(ColliderRecord& c);
    BodyRecord* nearestBody(const ColliderRecord& c) const;

    PhysicsWorld& world_;
    btDiscreteDynamicsWorld& bullet_;
    PhysicsRecords& records_;
    SyncQueues& queues_;
    int triggerObjects_ = 0;
};

} // namespace engine
