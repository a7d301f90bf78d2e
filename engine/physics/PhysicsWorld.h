#pragma once
// The Bullet world as a subsystem: runs one Bullet step per physics step with the scene brought
// up to date first (BodySync), writes the simulated poses back and interpolates them (BodyMotion)
// and delivers trigger-enter after it (TriggerDelivery). Queries live in Physics.
#include "engine/core/CurrentSubsystem.h"

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btConstraintSolver;
class btDiscreteDynamicsWorld;

namespace engine {

class BodyMotion;
class BodySync;
class Collider;
class Engine;
class Joint;
class JointHooks;
class PairFilter;
class Rigidbody;
class TriggerDelivery;

class PhysicsWorld : public CurrentSubsystem<PhysicsWorld> {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    glm::vec3 gravity() const { return gravity_; }
    void setGravity(glm::vec3 g);

    // The layer collision matrix: every pair collides unless switched off.
    bool layersCollide(int a, int b) const;
    void setLayerCollision(int a, int b, bool collide);

    // Brings Bullet up to date with the scene now: structure, code-made moves. Queries and the
    // character controller call it; the physics step does it first. Costs only what changed.
    void syncTransforms();

    // Several queries with nothing moved in between (a car's wheel rays): the scope syncs once
    // and the queries inside it do not sync again.
    class QueryBatch {
    public:
        QueryBatch();
        ~QueryBatch();
        QueryBatch(const QueryBatch&) = delete;
        QueryBatch& operator=(const QueryBatch&) = delete;

    private:
        PhysicsWorld* world_;
    };

    void frameBegin() override;
    void physicsStep(float dt) override;

    // The Bullet world itself, for the physics components, queries, benchmarks and tools.
    // Objects are added and removed only by the components.
    btDiscreteDynamicsWorld& bulletWorld() { return *world_; }
    // The collider a Bullet object (and child shape, or -1) stands for, or null.
    Collider* colliderOf(const btCollisionObject* o, int childIndex) const;
    // The rigidbody whose Bullet object this is, or null (a static collider, a trigger, a controller).
    Rigidbody* bodyOf(const btCollisionObject* o) const;

    // The parts the physics components talk to.
    BodySync& sync() { return *sync_; }
    BodyMotion& motion() { return *motion_; }

private:
    void applyInterpolation();

    Engine& engine_;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::array<std::uint32_t, 32> layerMatrix_;
    int batchDepth_ = 0;

    std::unique_ptr<btCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<PairFilter> filter_;
    std::unique_ptr<BodySync> sync_;
    std::unique_ptr<BodyMotion> motion_;
    std::unique_ptr<TriggerDelivery> triggers_;
    std::vector<JointHooks*> stepJoints_; // reused each step
};

} // namespace engine
