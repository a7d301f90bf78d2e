#pragma once
// Keeps Bullet in step with the scene's bodies, colliders and joints: compound shapes, own
// objects of static colliders and triggers, body flags and code-made moves. Components report
// what changed (ObjectWatcher moves, setters), so a sync costs what changed, not the scene's size;
// queued work runs in the order the components joined, which keeps runs repeatable.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

class btCollisionObject;
class btCollisionShape;
class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class Joint;
class PhysicsWorld;
class Rigidbody;
class Transform;

class BodySync {
public:
    // What a Bullet object stands for (its user index); the user pointer is the component.
    static constexpr int kBodyObject = 1;
    static constexpr int kColliderObject = 2;

    explicit BodySync(PhysicsWorld& world);
    ~BodySync(); // lets go of every component
    BodySync(const BodySync&) = delete;
    BodySync& operator=(const BodySync&) = delete;

    // Registration, from the components' enable and disable steps.
    void addCollider(Collider* c);
    void removeCollider(Collider* c);
    void addBody(Rigidbody* b);
    void removeBody(Rigidbody* b);
    void addJoint(Joint* j);
    void removeJoint(Joint* j);
    const std::vector<Joint*>& joints() const { return joints_; }

    // Changes, brought to Bullet at the next sync.
    void colliderChanged(Collider* c); // shape, trigger or parent
    void colliderMoved(Collider* c);   // pose or layer
    void bodyChanged(Rigidbody* b);    // flags, pose or layer
    void compoundChanged(Rigidbody* b); // centre of mass
    // Colliders under b may now have another nearest body.
    void ownersChangedUnder(Rigidbody* b);
    void gravityChanged();
    void layerMatrixChanged();

    void sync();
    // Re-adds the body with its flags (mass, kinematic, gravity, faults) applied.
    void applyBodyFlags(Rigidbody* b);

    Collider* colliderOf(const btCollisionObject* o, int childIndex) const;
    // The body whose compound or trigger set the collider is in (null: static or not built yet).
    Rigidbody* ownerOf(const Collider* c) const;
    bool pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
    // Own objects of triggers in the world: none means no trigger can fire.
    int triggerObjects() const { return triggerObjects_; }

private:
    // Lists reused by removeBody and ownersChangedUnder, so bodies going in and out of play
    // allocate nothing once these have grown.
    std::vector<Collider*> scratchColliders_;
    std::vector<const Transform*> scratchTransforms_;
    // One solid shape of a body, for its mass properties; reused by every rebuild.
    struct MassPart {
        glm::vec3 centre;
        float volume;
        glm::vec3 inertia; // per unit mass, in the body's frame, about the part's centre
    };
    std::vector<MassPart> scratchParts_;

    void queueStructure(Collider* c);
    void queueRebuild(Rigidbody* b);
    void setOwner(Collider* c, Rigidbody* owner);

    void syncStructure();
    void syncCollider(Collider* c);
    void refreshOwnObject(Collider* c);
    void removeOwnObject(Collider* c);
    void placeOwnObject(Collider* c);
    void rebuildBodies();
    void rebuildBody(Rigidbody* b);
    void syncBodies();
    void syncBody(Rigidbody* b);
    void updateChildren(Rigidbody* b, bool bodyMoved);
    void placeColliders();
    void addBodyToWorld(Rigidbody* b);
    void removeBodyFromWorld(Rigidbody* b);
    void dropConstraintsOf(Rigidbody* b);
    void retire(std::unique_ptr<btCollisionShape> shape);

    PhysicsWorld& world_;
    btDiscreteDynamicsWorld& bullet_;
    bool layersDirty_ = false;
    std::uint64_t serials_ = 0;
    std::uint64_t syncMarks_ = 0;
    int triggerObjects_ = 0;

    std::vector<Collider*> colliders_; // in no order: queued work is sorted by serial
    std::vector<Rigidbody*> bodies_;
    std::vector<Joint*> joints_;
    std::vector<Rigidbody*> triggerBodies_; // bodies with attached triggers: placed every sync
    std::vector<std::unique_ptr<btCollisionShape>> retired_;

    std::vector<Collider*> structureQueue_;
    std::vector<Rigidbody*> rebuildQueue_;
    std::vector<Rigidbody*> bodyQueue_;
    std::vector<Collider*> poseQueue_;
    // Reused between syncs.
    std::vector<Collider*> colliderBatch_;
    std::vector<Rigidbody*> bodyBatch_;
};

} // namespace engine
