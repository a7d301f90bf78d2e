#pragma once
// A physics body on a scene object. The colliders on its object and on children (up to the next
// body down) form its compound shape. A dynamic body drives its object's transform; a kinematic
// body follows it. Code that moves the object moves the body (keeping a dynamic body's velocity).
#include "engine/core/Component.h"
#include "engine/core/ObjectWatcher.h"
#include "engine/physics/PhysicsHooks.h"
#include "engine/physics/PhysicsLink.h"
#include "engine/physics/PhysicsTypes.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class btRigidBody;
class btVector3;

namespace engine {

struct BodyPose;
class PhysicsWorld;

class Rigidbody : public Component, private ObjectWatcher, private BodyHooks {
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
    glm::vec3 centerOfMass() const;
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
    bool isFaulted() const;

    // The id of the physics world's record of this body (empty before it first joins one).
    BodyId recordId() const { return link_.id(); }
    // Joins the current physics world if enabled: the world calls it, when it is made, for the
    // bodies enabled before it.
    void joinWorld();

protected:
    void onEnable() override;
    void onDisable() override;
    void onTransformParentChanged() override;

private:
    friend class ConfigurableJoint; // pushes the body through the private helpers below
    friend class ConstraintJoint;
    friend class Joint;

    void poseChanged(GameObject& object) override;
    void layerChanged(GameObject& object) override;
    bool massRejected() const override { return massBad_; }
    std::optional<glm::vec3> chosenCenterOfMass() const override;
    void worldGone() override;
    void flagsChanged();
    void setSpeed(glm::vec3 v, void (btRigidBody::*set)(const btVector3&));

    BodyRecord* record() const { return link_.record(); }
    BodyRecord* simulated() const;
    bool simulating() const; // in a world, dynamic and not faulted
    void applyImpulseAt(glm::vec3 impulse, glm::vec3 worldPoint);
    void applyTorqueImpulse(glm::vec3 impulse);
    glm::vec3 gravity() const; // the gravity the simulation gives the body
    void wake();
    glm::mat3 inverseInertiaWorld() const;
    float inverseMass() const;
    BodyPose objectPose() const; // the object's pose from the Bullet body

    float mass_ = 1.0f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    CollisionDetectionMode ccdMode_ = CollisionDetectionMode::Discrete;
    glm::vec3 com_{0.0f}; // chosen by code (comSet_), or 0 before the body first joins a world
    bool comSet_ = false;
    bool massBad_ = false;

    PhysicsLink<BodyRecord> link_;
};

} // namespace engine
