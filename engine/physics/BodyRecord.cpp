/*
 * Sets up the Bullet body of a Rigidbody, with an empty shape and a mass of 1 to begin with, and
 * reads the object's pose back from it.
 */
#include "engine/physics/BodyRecord.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BodyMotion.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsHooks.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

BodyRecord::BodyRecord(Rigidbody& b, BodyHooks& h, BodyMotion& motion, std::uint32_t s)
    : component(b), hooks(h), slot(s), empty(std::make_unique<btEmptyShape>()) {
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, empty.get(), btVector3(1, 1, 1));
    body = std::make_unique<btRigidBody>(info);
    body->setUserIndex(PhysicsRecords::kBodyObject);
    body->setUserIndex2(static_cast<int>(slot));
    body->setUserPointer(&component);
    awakeReport = std::make_unique<AwakeReport>(*this, motion);
    // Bullet asks a new motion state for its pose at once, and AwakeReport answers from this
    // record's body, so body must be assigned before this.
    body->setMotionState(awakeReport.get());
    // Room for a car's parts, taken when the body first joins: its later times in play
    // allocate nothing.
    members.reserve(kPartRoom);
    solids.reserve(kPartRoom);
    triggers.reserve(kPartRoom / 2);
}

// Defined here, where the types its unique_ptr members delete are complete.
BodyRecord::~BodyRecord() = default;

BodyPose BodyRecord::objectPose() const {
    if (lastChange == kNever) return {component.transform().position(), component.transform().rotation()};
    const btTransform& t = body->getWorldTransform();
    glm::quat q = bt::quat(t.getRotation());
    // Undoes the shift to the centre of mass: origin (1, 0.5, 0) with builtCom (0, 0.5, 0) and no
    // rotation gives (1, 0, 0).
    return {bt::vec(t.getOrigin()) - q * builtCom, q};
}

} // namespace engine
