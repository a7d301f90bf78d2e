#pragma once
// A physics body on a scene object. The colliders on its object and on children (up to the next
// body down) form its compound shape. A dynamic body drives its object's transform; a kinematic
// body follows it. Code that moves the object moves the body (keeping a dynamic body's velocity).
#include "engine/core/Component.h"
#include "engine/core/ObjectWatcher.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

class btRigidBody;
class btCompoundShape;
class btEmptyShape;

namespace engine {

class AwakeReport;
class Collider;
class PhysicsWorld;

class Rigidbody : public Component, private ObjectWatcher {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    // A mass that is not a positive finite number is refused with an error line; the body then
    // stays static at its last good pose until a good mass is set.
    void setMass(float mass);

    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void setInterpolation(RigidbodyInterpolation mode);
    CollisionDetectionMode collisionDetectionMode() const { return ccdMode_; }
    void setCollisionDetectionMode(CollisionDetectionMode mode);

    // Linear velocity of the centre of mass and angular velocity (radians per second), world.
    glm::vec3 velocity() const;
    void setVelocity(glm::vec3 v);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(glm::vec3 w);
    // Velocity of a world point moving with the body.
    glm::vec3 getPointVelocity(glm::vec3 worldPoint) const;

    // Centre of mass in the object's local space: computed from the solid colliders unless set.
    glm::vec3 centerOfMass() const { return com_; }
    void setCenterOfMass(glm::vec3 local);
    void resetCenterOfMass();
    glm::vec3 worldCenterOfMass() const;

    // The body's pose as the simulation has it (the transform may show an interpolated pose).
    glm::vec3 position() const;
    glm::quat rotation() const;

    void addForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);

    void sleep();
    void wakeUp();
    bool isSleeping() const;

    // The body does not move: bad mass, a degenerate collider or a bad pose (see setMass).
    bool isFaulted() const { return massBad_ || shapeBad_ || poseBad_; }

protected:
    void onEnable() override;
    void onDisable() override;
    void onTransformParentChanged() override;

private:
    friend class BodySync;   // builds and places the Bullet body
    friend class BodyMotion; // writes the simulated pose back, interpolates
    friend class AwakeReport;
    friend class ConfigurableJoint;
    friend class ConstraintJoint;
    friend class Joint;

    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
    };
    static constexpr std::uint64_t kNever = ~0ull;

    void poseChanged(GameObject& object) override;
    void layerChanged(GameObject& object) override;
    void flagsChanged();

    bool simulating() const; // in a world, dynamic and not faulted
    void applyImpulseAt(glm::vec3 impulse, glm::vec3 worldPoint);
    void wake();
    glm::mat3 inverseInertiaWorld() const;
    float inverseMass() const;
    Pose objectPose() const; // the object's pose from the Bullet body

    float mass_ = 1.0f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    CollisionDetectionMode ccdMode_ = CollisionDetectionMode::Discrete;
    glm::vec3 com_{0.0f};
    glm::vec3 builtCom_{0.0f}; // the centre the Bullet body was built around
    bool comSet_ = false;
    glm::vec3 inertia_{1.0f}; // diagonal, for a unit mass
    bool massBad_ = false;
    bool shapeBad_ = false;
    bool poseBad_ = false;

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<AwakeReport> awakeReport_; // Bullet tells it when the body moved in a step
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btEmptyShape> empty_;
    static constexpr std::size_t kPartRoom = 32;
    std::vector<Collider*> members_;  // every collider whose body this is, in no order
    std::vector<Collider*> solids_;   // compound children in order
    bool direct_ = false;             // the one solid's shape is the body's shape
    bool selfOnly_ = false;           // ... and it sits on the body's own object: no children
    std::vector<Collider*> triggers_; // attached triggers
    bool compoundDirty_ = true;
    bool flagsDirty_ = true;
    bool inWorld_ = false;
    int builtLayer_ = -1;
    unsigned generation_ = 0;         // bumped whenever the Bullet body is rebuilt or re-added
    std::uint64_t lastChange_ = kNever; // the transform's version after our last write

    // Bookkeeping of the world's sync: the order the body joined in and what it waits for.
    std::uint64_t serial_ = 0;
    bool syncQueued_ = false;         // pose, flags or layer to bring up to date
    bool rebuildQueued_ = false;      // compound to rebuild
    std::uint64_t syncMark_ = 0;
    bool reported_ = false;           // moved by the simulation in the current step
    bool awake_ = false;              // was moving at the last write-back

    Pose lastGood_;
    Pose prev_, cur_;                 // interpolation history
    bool hasHistory_ = false;
};

} // namespace engine
