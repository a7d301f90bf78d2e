#pragma once
// Keeps Bullet in step with the scene's bodies, colliders and joints. The world keeps a record
// of each body and collider (PhysicsRecords); components join and leave through the calls here
// with the id of their record, and report what changed (ObjectWatcher moves, setters), so a sync
// costs what changed, not the scene's size. Reports about a record out of play are ignored (a
// component joining again is brought up to date in full), but for the centre of mass and the
// interpolation history, which the component's getters read from the record at once.
#include "engine/physics/BodyPlacement.h"
#include "engine/physics/ColliderSync.h"
#include "engine/physics/CompoundBuild.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/SyncQueues.h"

#include <vector>

namespace engine {

class BodyHooks;
class Collider;
class ColliderHooks;
class JointHooks;
class PhysicsWorld;
class Rigidbody;
class Transform;

class BodySync {
public:
    explicit BodySync(PhysicsWorld& world);
    ~BodySync(); // lets go of every component
    BodySync(const BodySync&) = delete;
    BodySync& operator=(const BodySync&) = delete;

    // Joining play, from the components' enable steps: the record of id (made when id finds
    // none) is put in play; returns its id.
    ColliderId addCollider(Collider& c, ColliderHooks& hooks, ColliderId id);
    BodyId addBody(Rigidbody& b, BodyHooks& hooks, BodyId id);
    // Leaving play (disable); the record stays for the component's next time in play.
    void removeCollider(ColliderId id);
    void removeBody(BodyId id);
    // The component is being destroyed: out of play, and its record is gone.
    void releaseCollider(ColliderId id);
    void releaseBody(BodyId id);
    void addJoint(JointHooks& j);
    void removeJoint(JointHooks& j);
    const std::vector<JointHooks*>& joints() const { return joints_; }

    // Changes, brought to Bullet at the next sync.
    void colliderShapeChanged(ColliderId id);
    void colliderOwnerChanged(ColliderId id); // trigger or parent
    // Pose or layer; inline, as every pose written to a watched object reports here.
    void colliderMoved(ColliderId id) {
        if (ColliderRecord* c = live(id)) queues_.pose(*c);
    }
    void bodyChanged(BodyId id) {
        if (BodyRecord* b = live(id)) queues_.body(*b);
    }
    void bodyFlagsChanged(BodyId id);         // mass, kinematic, gravity, detection
    void centerOfMassChanged(BodyId id);
    void historyReset(BodyId id);             // no interpolation from the last poses
    void interpolationChanged(BodyId id);
    // Colliders under the body may now have another nearest body.
    void ownersChangedUnder(BodyId id);
    void gravityChanged();
    void layerMatrixChanged();

    void sync();
    // Re-adds the body with its flags (mass, kinematic, gravity, faults) applied.
    void applyBodyFlags(BodyRecord& b) { placement_.applyFlags(b); }

    PhysicsRecords& records() { return records_; }
    const PhysicsRecords& records() const { return records_; }
    int triggerObjects() const { return colliderSync_.triggerObjects(); }

private:
    // The record of a component in play, or null.
    ColliderRecord* live(ColliderId id) const {
        ColliderRecord* r = records_.find(id);
        return r && r->registered ? r : nullptr;
    }
    BodyRecord* live(BodyId id) const {
        BodyRecord* r = records_.find(id);
        return r && r->registered ? r : nullptr;
    }
    void markOwnerDirty(ColliderRecord& c);
    void reflagAll();
    void ownersChangedUnder(BodyRecord& b);
    void syncStructure();

    PhysicsWorld& world_;
    PhysicsRecords records_;
    SyncQueues queues_;
    std::vector<JointHooks*> joints_;
    ColliderSync colliderSync_;
    BodyPlacement placement_;
    CompoundBuild compounds_;
    bool layersDirty_ = false;

    std::vector<ColliderRecord*> colliders_; // in play, in no order: queued work is sorted by serial
    std::vector<BodyRecord*> bodies_;
    // Lists reused by removeBody and ownersChangedUnder, so bodies going in and out of play
    // allocate nothing once these have grown.
    std::vector<ColliderRecord*> scratchColliders_;
    std::vector<const Transform*> scratchTransforms_;
};

} // namespace engine
