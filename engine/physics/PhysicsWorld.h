#pragma once
// The Bullet world as a subsystem: keeps Bullet in step with the scene's bodies, colliders,
// character controllers and joints, runs one Bullet step per physics step and delivers
// trigger-enter after it. Queries live in Physics.
#include "engine/core/Subsystem.h"
#include "engine/core/Weak.h"

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;

namespace engine {

class CharacterController;
class Collider;
class Engine;
class Joint;
class Rigidbody;

class PhysicsWorld : public Subsystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* current();

    glm::vec3 gravity() const { return gravity_; }
    void setGravity(glm::vec3 g);

    // The layer collision matrix: every pair collides unless switched off.
    bool layersCollide(int a, int b) const;
    void setLayerCollision(int a, int b, bool collide);

    // Brings Bullet up to date with the scene now: structure, code-made moves. Queries and the
    // character controller call it; the physics step does it first.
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

    // The Bullet world itself, for benchmarks and tools. Objects are added and removed only by
    // the components.
    btDiscreteDynamicsWorld& bulletWorld() { return *world_; }

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;
    friend class Joint;
    friend class ConstraintJoint;
    friend class Physics;
    friend class PhysicsFilter;

    // What a Bullet object stands for (its user index); the user pointer is the component.
    static constexpr int kBodyObject = 1;
    static constexpr int kColliderObject = 2;

    struct TriggerPair {
        std::uint64_t a = 0, b = 0; // collider ids, a < b
        Weak<Collider> first, second;
        bool operator<(const TriggerPair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const TriggerPair& o) const { return a == o.a && b == o.b; }
    };

    // Registration (components call these from their enable and disable steps).
    void addCollider(Collider* c);
    void removeCollider(Collider* c);
    void addBody(Rigidbody* b);
    void removeBody(Rigidbody* b);
    void addJoint(Joint* j);
    void removeJoint(Joint* j);
    void markDirty() { dirty_ = true; }
    void ownersChangedUnder(Rigidbody* b);

    // Sync steps.
    void sync();
    void syncCollider(Collider* c);
    void refreshOwnObject(Collider* c);
    void removeOwnObject(Collider* c);
    void placeOwnObject(Collider* c);
    void rebuildBodies();
    void rebuildBody(Rigidbody* b);
    void applyBodyFlags(Rigidbody* b);
    void syncBody(Rigidbody* b);
    void updateChildren(Rigidbody* b, bool force);
    void addBodyToWorld(Rigidbody* b);
    void removeBodyFromWorld(Rigidbody* b);
    void dropConstraintsOf(Rigidbody* b);
    void retire(std::unique_ptr<btCollisionShape> shape);

    void writeBack();
    void applyInterpolation();
    void showSimulationPose();
    void collectTriggers();
    void deliverTriggers();
    void deliverSide(Collider* self, Collider* other);

    // Lookup from Bullet objects.
    Collider* colliderOf(const btCollisionObject* o, int childIndex) const;
    bool pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;

    Engine& engine_;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::array<std::uint32_t, 32> layerMatrix_;
    bool dirty_ = true;
    bool filterDirty_ = false;
    int batchDepth_ = 0;

    std::unique_ptr<btCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Joint*> joints_;
    std::vector<std::unique_ptr<btCollisionShape>> retired_;

    std::vector<TriggerPair> overlaps_;  // overlaps seen at the last step, sorted
    std::vector<TriggerPair> entered_;   // new this step, waiting for delivery
};

} // namespace engine
