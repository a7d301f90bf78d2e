/*
 * Gives a scene object a body in the physics world and turns its settings, velocities and forces
 * into changes to the Bullet body in the world's record. Enabling joins through link_ and starts
 * watching the object; disabling, destruction and the end of the world undo both. Setters store
 * their value here and then tell the sync, so the stored values are there whether or not a record
 * exists. The public force and torque calls first ask simulated() and do nothing when it gives
 * null.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BodySync.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <cmath>

namespace engine {

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // The object is watched exactly while the link is in play. This has to be asked before
    // release(), which clears the flag.
    if (link_.inPlay()) gameObject().removeWatcher(this);
    link_.release();
}

void Rigidbody::onEnable() {
    // The cast makes the template deduce BodyHooks, the one pairing PhysicsLink.cpp instantiates.
    // A join that returns false, as when the body is already in play, adds no second watcher.
    if (link_.join(*this, static_cast<BodyHooks&>(*this))) gameObject().addWatcher(this);
}

void Rigidbody::joinWorld() {
    if (isActiveAndEnabled()) onEnable();
}

void Rigidbody::onDisable() {
    if (link_.leave()) gameObject().removeWatcher(this);
}

void Rigidbody::worldGone() {
    // The world takes its records with it, so the link is forgotten rather than released, which
    // would call into the sync.
    if (link_.inPlay()) gameObject().removeWatcher(this);
    link_.forget();
}

std::optional<glm::vec3> Rigidbody::chosenCenterOfMass() const {
    // The flag tells a chosen centre of (0, 0, 0) from none chosen, which com_ alone could not.
    return comSet_ ? std::optional<glm::vec3>(com_) : std::nullopt;
}

void Rigidbody::onTransformParentChanged() {
    // A new parent may carry colliders that now belong to another body.
    if (BodySync* s = link_.playing()) s->ownersChangedUnder(link_.id());
}

void Rigidbody::poseChanged(GameObject&) {
    if (BodySync* s = link_.playing()) s->bodyChanged(link_.id());
}

void Rigidbody::layerChanged(GameObject&) {
    if (BodySync* s = link_.playing()) s->bodyChanged(link_.id());
}

void Rigidbody::flagsChanged() {
    if (BodySync* s = link_.playing()) s->bodyFlagsChanged(link_.id());
}

void Rigidbody::setMass(float mass) {
    // The finite test is needed for NaN, which compares false with everything and would pass the
    // second test.
    if (!std::isfinite(mass) || mass <= 0.0f) {
        Log::error("Rigidbody on '" + gameObject().name() + "' was given the mass " + std::to_string(mass) +
                   "; a mass must be positive, the body stays static");
        // mass_ keeps its last good value; the flag alone makes the body faulted, until a good
        // mass clears it.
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
    // The keeper is asked rather than playing(), since the record and its history stay while the
    // body is disabled.
    if (BodySync* s = link_.keeper()) s->historyReset(link_.id());
    flagsChanged();
}

void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    flagsChanged();
}

void Rigidbody::setInterpolation(RigidbodyInterpolation mode) {
    if (interpolation_ == mode) return;
    interpolation_ = mode;
    if (BodySync* s = link_.keeper()) {
        s->historyReset(link_.id());
        s->interpolationChanged(link_.id());
    }
}

void Rigidbody::setCollisionDetectionMode(CollisionDetectionMode mode) {
    ccdMode_ = mode;
    flagsChanged();
}

bool Rigidbody::isFaulted() const {
    // A bad mass is known without a record; a bad shape or pose is known only from one.
    if (massBad_) return true;
    const BodyRecord* r = record();
    return r && (r->shapeBad || r->poseBad);
}

bool Rigidbody::simulating() const { return simulated() != nullptr; }

// The record of a body in play, in Bullet, dynamic and not faulted; otherwise null.
BodyRecord* Rigidbody::simulated() const {
    BodyRecord* r = record();
    // A record alone is not enough, because it also exists while the body is disabled, kinematic
    // or faulted.
    return r && r->registered && r->inWorld && !kinematic_ && !massBad_ && !r->shapeBad && !r->poseBad ? r : nullptr;
}

// Before the body first joins a world it has no Bullet body: it is at rest and a velocity set
// then is not kept.
glm::vec3 Rigidbody::velocity() const {
    const BodyRecord* r = record();
    return r ? bt::vec(r->body->getLinearVelocity()) : glm::vec3(0.0f);
}

glm::vec3 Rigidbody::angularVelocity() const {
    const BodyRecord* r = record();
    return r ? bt::vec(r->body->getAngularVelocity()) : glm::vec3(0.0f);
}

// A kinematic body's speed is its moves'; a speed that is not a number is refused.
void Rigidbody::setSpeed(glm::vec3 v, void (btRigidBody::*set)(const btVector3&)) {
    BodyRecord* r = record();
    if (!r || kinematic_ || !bt::finite(v)) return;
    (r->body.get()->*set)(bt::vec(v));
    // A zero velocity does not wake the body, so code that keeps setting zero lets it rest.
    if (glm::dot(v, v) > 0.0f) r->body->activate(true);
}

void Rigidbody::setVelocity(glm::vec3 v) { setSpeed(v, &btRigidBody::setLinearVelocity); }

void Rigidbody::setAngularVelocity(glm::vec3 w) { setSpeed(w, &btRigidBody::setAngularVelocity); }

glm::vec3 Rigidbody::getPointVelocity(glm::vec3 worldPoint) const {
    const BodyRecord* r = record();
    // Despite its name, the Bullet call takes an offset from the centre of mass along world axes,
    // hence the subtraction.
    return r ? bt::vec(r->body->getVelocityInLocalPoint(bt::vec(worldPoint - worldCenterOfMass()))) : glm::vec3(0.0f);
}

glm::vec3 Rigidbody::centerOfMass() const {
    const BodyRecord* r = record();
    return r ? r->com : com_;
}

void Rigidbody::setCenterOfMass(glm::vec3 local) {
    com_ = local;
    comSet_ = true;
    if (BodySync* s = link_.keeper()) s->centerOfMassChanged(link_.id());
}

void Rigidbody::resetCenterOfMass() {
    comSet_ = false;
    if (BodySync* s = link_.keeper()) s->centerOfMassChanged(link_.id());
}

BodyPose Rigidbody::objectPose() const {
    if (const BodyRecord* r = record()) return r->objectPose();
    return {transform().position(), transform().rotation()};
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    // The local centre is turned with the body before it is added. Unrotated at (0, 2, 0) with a
    // centre of (0, -0.5, 0), the result is (0, 1.5, 0).
    BodyPose p = objectPose();
    return p.position + p.rotation * centerOfMass();
}

glm::vec3 Rigidbody::position() const { return objectPose().position; }
glm::quat Rigidbody::rotation() const { return objectPose().rotation; }

float Rigidbody::inverseMass() const {
    const BodyRecord* r = simulated();
    // Zero stands for an infinite mass, so whoever computes an impulse from this sees a body that
    // cannot be moved.
    return r ? r->body->getInvMass() : 0.0f;
}

glm::mat3 Rigidbody::inverseInertiaWorld() const {
    const BodyRecord* r = simulated();
    return r ? bt::mat(r->body->getInvInertiaTensorWorld()) : glm::mat3(0.0f);
}

void Rigidbody::applyImpulseAt(glm::vec3 impulse, glm::vec3 worldPoint) {
    BodyRecord* r = simulated();
    if (!r) return;
    r->body->applyImpulse(bt::vec(impulse), bt::vec(worldPoint - worldCenterOfMass()));
    wake();
}

// Only a sleeping body is woken: re-activating an awake one would restart its rest timer, and a
// body pushed by small forces every step (a parked car on its springs) could never sleep.
void Rigidbody::wake() {
    // The record is used unchecked, so a caller must already know that there is one.
    btRigidBody& b = *record()->body;
    if (!b.isActive()) b.activate(true);
}

void Rigidbody::applyTorqueImpulse(glm::vec3 impulse) {
    BodyRecord* r = record();
    if (!r) return;
    r->body->applyTorqueImpulse(bt::vec(impulse));
    r->body->activate(true);
}

glm::vec3 Rigidbody::gravity() const {
    const BodyRecord* r = simulated();
    return r ? bt::vec(r->body->getGravity()) : glm::vec3(0.0f);
}

void Rigidbody::addForce(glm::vec3 force, ForceMode mode) {
    BodyRecord* r = simulated();
    if (!r) return;
    if (!bt::finite(force)) {
        Log::error("Rigidbody on '" + gameObject().name() + "' was pushed by a force that is not a number; ignored");
        return;
    }
    switch (mode) {
    case ForceMode::Force: r->body->applyCentralForce(bt::vec(force)); break;
    // Bullet divides by the mass, so multiplying first cancels it: 5 m/s² on 20 kg becomes 100 N,
    // which gives 5 m/s² again.
    case ForceMode::Acceleration: r->body->applyCentralForce(bt::vec(force * mass_)); break;
    // An impulse changes the velocity at once, while the forces above add up until the step: 30 N
    // s on 15 kg adds 2 m/s.
    case ForceMode::Impulse: r->body->applyCentralImpulse(bt::vec(force)); break;
    case ForceMode::VelocityChange: r->body->applyCentralImpulse(bt::vec(force * mass_)); break;
    }
    wake();
}

void Rigidbody::addForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode) {
    BodyRecord* r = simulated();
    if (!r) return;
    if (!bt::finite(force) || !bt::finite(worldPoint)) {
        Log::error("Rigidbody on '" + gameObject().name() + "' was pushed by a force that is not a number; ignored");
        return;
    }
    // Bullet wants the arm from the centre of mass, not a world point. A force through the centre
    // gives a zero arm and so no turning.
    btVector3 rel = bt::vec(worldPoint - worldCenterOfMass());
    switch (mode) {
    case ForceMode::Force: r->body->applyForce(bt::vec(force), rel); break;
    case ForceMode::Acceleration: r->body->applyForce(bt::vec(force * mass_), rel); break;
    case ForceMode::Impulse: r->body->applyImpulse(bt::vec(force), rel); break;
    case ForceMode::VelocityChange: r->body->applyImpulse(bt::vec(force * mass_), rel); break;
    }
    wake();
}

void Rigidbody::addTorque(glm::vec3 torque, ForceMode mode) {
    BodyRecord* r = simulated();
    if (!r) return;
    if (!bt::finite(torque)) {
        Log::error("Rigidbody on '" + gameObject().name() + "' was turned by a torque that is not a number; ignored");
        return;
    }
    // The mass-free modes turn the body as if its inertia were one on every axis.
    glm::mat3 inertia = glm::inverse(inverseInertiaWorld());
    switch (mode) {
    case ForceMode::Force: r->body->applyTorque(bt::vec(torque)); break;
    // Bullet multiplies by the inverse inertia, which cancels this factor and leaves the given
    // vector as the angular acceleration.
    case ForceMode::Acceleration: r->body->applyTorque(bt::vec(inertia * torque)); break;
    case ForceMode::Impulse: r->body->applyTorqueImpulse(bt::vec(torque)); break;
    case ForceMode::VelocityChange: r->body->applyTorqueImpulse(bt::vec(inertia * torque)); break;
    }
    wake();
}

void Rigidbody::sleep() {
    BodyRecord* r = simulated();
    if (!r) return;
    // Sleeping does not clear velocities in Bullet, so without this the body would move on with
    // the old ones when woken.
    r->body->setLinearVelocity(btVector3(0, 0, 0));
    r->body->setAngularVelocity(btVector3(0, 0, 0));
    r->body->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
    BodyRecord* r = simulated();
    if (!r) return;
    // Forcing sets the state even where Bullet's ordinary setter would refuse; activate() then
    // also restarts the rest timer.
    r->body->forceActivationState(ACTIVE_TAG);
    r->body->activate(true);
}

bool Rigidbody::isSleeping() const {
    const BodyRecord* r = simulated();
    // A body that is not simulated counts as not sleeping, so false does not mean that it is
    // moving.
    return r && !r->body->isActive();
}

} // namespace engine
