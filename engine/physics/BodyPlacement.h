#pragma once
// The bodies' side of the sync: a body's flags (mass, kinematic, gravity, faults) applied to its
// Bullet body, its joining and leaving Bullet, and its pose and its children's brought up to
// date with the scene (code-made moves, moved children, attached triggers).
#include <cstdint>
#include <vector>

class btDiscreteDynamicsWorld;

namespace engine {

struct BodyRecord;
struct ColliderRecord;
class JointHooks;
class PhysicsWorld;
class SyncQueues;

class BodyPlacement {
public:
    BodyPlacement(PhysicsWorld& world, SyncQueues& queues, const std::vector<JointHooks*>& joints);

    // Re-adds the body with its flags applied.
    void applyFlags(BodyRecord& b);
    void addToWorld(BodyRecord& b);
    // Takes the body out of Bullet, dropping the constraints of joints that use it.
    void removeFromWorld(BodyRecord& b);
    // The reported bodies, those carrying triggers and the owners of moved children, in the
    // order they joined.
    void syncQueued();

private:
    void syncBody(BodyRecord& b);
    void updateChildren(BodyRecord& b, bool bodyMoved);
    bool relocal(BodyRecord& b, ColliderRecord& c);
    void placeTriggers(BodyRecord& b, bool active);

    PhysicsWorld& world_;
    btDiscreteDynamicsWorld& bullet_;
    SyncQueues& queues_;
    const std::vector<JointHooks*>& joints_;
    std::uint64_t syncMarks_ = 0;
    std::vector<BodyRecord*> batch_; // reused
};

} // namespace engine
