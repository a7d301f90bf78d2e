#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BodyMotion.h"
#include "engine/physics/BodySync.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <cmath>

namespace engine {

Rigidbody::Rigidbody() : empty_(std::make_unique<btEmptyShape>()) {
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, empty_.get(), btVector3(1, 1, 1));
    body_ = std::make_unique<btRigidBody>(info);
    body_->setUserIndex(BodySync::kBodyObject);
    body_->setUserPointer(this);
    awakeReport_ = std::make_unique<AwakeReport>(*this);
    body_->setMotionState(awakeReport_.get());
    // Room for a car's parts, taken when the pools are built: a body's first time in play
    // allocates nothing.
    members_.reserve(kPartRoom);
    solids_.reserve(kPartRoom);
    triggers_.reserve(kPartRoom / 2);
}

Rigidbody::~Rigidbody() {
    if (world_) world_->sync().removeBody(this);
}

void Rigidbody::onEnable() {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->sync().addBody(this);
}

void Rigidbody::onDisable() {
    if (world_) world_->sync().removeBody(this);
}

void Rigidbody::onTransformParentChanged() {
    // A new parent may carry colliders that now belong to another body.
    if (world_) world_->sync().ownersChangedUnder(this);
}

void Rigidbody::poseChanged(GameObject&) {
    if (world_) world_->sync().bodyChanged(this);
}

void Rigidbody::layerChanged(GameObject&) {
    if (world_) world_->sync().bodyChanged(this);
}

void Rigidbody::flagsChanged() {
    flagsDirty_ = true;
    if (world_) world_->sync().bodyChanged(this);
}

void Rigidbody::setMass(float mass) {
    if (!std::isfinite(mass) || mass <= 0.0f) {
        Log::error("Rigidbody on '" + gameObject().name() + "' was given the mass " + std::to_string(mass) +
                   "; a mass must be positive, the body stays static");
        massBad_ = true;
        flagsChanged();
        return;
    }
    mass_ = mass;
    massBad_ = false;
    flagsChanged();
}

void Rigidbody::setKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    hasHistory_ = false;
    flagsChanged();
}

void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    flagsChanged();
}

void Rigidbody::setInterpolation(RigidbodyInterpolation mode) {
    if (interpolation_ == mode) return;
    interpolation_ = mode;
    hasHistory_ = false;
    if (world_) world_->motion().interpolationChanged(this);
}

void Rigidbody::setCollisionDetectionMode(CollisionDetectionMode mode) {
    ccdMode_ = mode;
    flagsChanged();
}

bool Rigidbody::simulating() const { return world_ && inWorld_ && !kinematic_ && !isFaulted(); }

glm::vec3 Rigidbody::velocity() const { return bt::vec(body_->getLinearVelocity()); }

void Rigidbody::setVelocity(glm::vec3 v) {
    if (kinematic_ || !bt::finite(v)) return;
    body_->setLinearVelocity(bt::vec(v));
    if (glm::dot(v, v) > 0.0f) body_->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const { return bt::vec(body_->getAngularVelocity()); }

void Rigidbody::setAngularVelocity(glm::vec3 w) {
    if (kinematic_ || !bt::finite(w)) return;
    body_->setAngularVelocity(bt::vec(w));
    if (glm::dot(w, w) > 0.0f) body_->activate(true);
}

glm::vec3 Rigidbody::getPointVelocity(glm::vec3 worldPoint) const {
    return bt::vec(body_->getVelocityInLocalPoint(bt::vec(worldPoint - worldCenterOfMass())));
}

void Rigidbody::setCenterOfMass(glm::vec3 local) {
    com_ = local;
    comSet_ = true;
    compoundDirty_ = true;
    if (world_) world_->sync().compoundChanged(this);
}

void Rigidbody::resetCenterOfMass() {
    comSet_ = false;
    compoundDirty_ = true;
    if (world_) world_->sync().compoundChanged(this);
}

Rigidbody::Pose Rigidbody::objectPose() const {
    if (lastChange_ == kNever) return {transform().position(), transform().rotation()};
    const btTransform& t = body_->getWorldTransform();
    glm::quat q = bt::quat(t.getRotation());
    return {bt::vec(t.getOrigin()) - q * builtCom_, q};
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    Pose p = objectPose();
    return p.position + p.rotation * com_;
}

glm::vec3 Rigidbody::position() const { return objectPose().position; }
glm::quat Rigidbody::rotation() const { return objectPose().rotation; }

float Rigidbody::inverseMass() const { return simulating() ? body_->getInvMass() : 0.0f; }

glm::mat3 Rigidbody::inverseInertiaWorld() const {
    return simulating() ? bt::mat(body_->getInvInertiaTensorWorld()) : glm::mat3(0.0f);
}

void Rigidbody::applyImpulseAt(glm::vec3 impulse, glm::vec3 worldPoint) {
    if (!simulating()) return;
    body_->applyImpulse(bt::vec(impulse), bt::vec(worldPoint - worldCenterOfMass()));
    wake();
}

// Only a sleeping body is woken: re-activating an awake one would restart its rest timer, and a
// body pushed by small forces every step (a parked car on its springs) could never sleep.
void Rigidbody::wake() {
    if (!body_->isActive()) body_->activate(true);
}

void Rigidbody::addForce(glm::vec3 force, ForceMode mode) {
    if (!simulating()) return;
    if (!bt::finite(force)) {
        Log::error("Rigidbody on '" + gameObject().name() + "' was pushed by a force that is not a number; ignored");
        return;
    }
    switch (mode) {
    case ForceMode::Force: body_->applyCentralForce(bt::vec(force)); break;
    case ForceMode::Acceleration: body_->applyCentralForce(bt::vec(force * mass_)); break;
    case ForceMode::Impulse: body_->applyCentralImpulse(bt::vec(force)); break;
    case ForceMode::VelocityChange: body_->applyCentralImpulse(bt::vec(force * mass_)); break;
    }
    wake();
}

void Rigidbody::addForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode) {
    if (!simulating()) return;
    if (!bt::finite(force) || !bt::finite(worldPoint)) {
        Log::error("Rigidbody on '" + gameObject().name() + "' was pushed by a force that is not a number; ignored");
        return;
    }
    btVector3 rel = bt::vec(worldPoint - worldCenterOfMass());
    switch (mode) {
    case ForceMode::Force: body_->applyForce(bt::vec(force), rel); break;
    case ForceMode::Acceleration: body_->applyForce(bt::vec(force * mass_), rel); break;
    case ForceMode::Impulse: body_->applyImpulse(bt::vec(force), rel); break;
    case ForceMode::VelocityChange: body_->applyImpulse(bt::vec(force * mass_), rel); break;
    }
    wake();
}

void Rigidbody::addTorque(glm::vec3 torque, ForceMode mode) {
    if (!simulating()) return;
    if (!bt::finite(torque)) {
        Log::error("Rigidbody on '" + gameObject().name() + "' was turned by a torque that is not a number; ignored");
        return;
    }
    // The mass-free modes turn the body as if its inertia were one on every axis.
    glm::mat3 inertia = glm::inverse(inverseInertiaWorld());
    switch (mode) {
    case ForceMode::Force: body_->applyTorque(bt::vec(torque)); break;
    case ForceMode::Acceleration: body_->applyTorque(bt::vec(inertia * torque)); break;
    case ForceMode::Impulse: body_->applyTorqueImpulse(bt::vec(torque)); break;
    case ForceMode::VelocityChange: body_->applyTorqueImpulse(bt::vec(inertia * torque)); break;
    }
    wake();
}

void Rigidbody::sleep() {
    if (!simulating()) return;
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
    if (!simulating()) return;
    body_->forceActivationState(ACTIVE_TAG);
    body_->activate(true);
}

bool Rigidbody::isSleeping() const { return simulating() && !body_->isActive(); }

} // namespace engine
