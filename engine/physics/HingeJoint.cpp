/*
 * Supplies the hinge for ConstraintJoint: builds the Bullet constraint from the two frames, pushes
 * the limits into it and reads its angle back in degrees.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/core/MathUtil.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

float HingeJoint::angle() const {
    auto* h = static_cast<btHingeConstraint*>(constraint());
    return h ? const_cast<btHingeConstraint*>(h)->getHingeAngle() * math::kRad2Deg : 0.0f;
}

std::unique_ptr<btTypedConstraint> HingeJoint::makeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                              const btTransform& frameB) const {
    return std::make_unique<btHingeConstraint>(a, b, frameA, frameB);
}

// Also runs on a live hinge, so changed limit fields need no rebuild; -90 to 90 degrees goes in as
// about -1.57 to 1.57 radians.
void HingeJoint::applyLimits(btTypedConstraint& c) const {
    auto& h = static_cast<btHingeConstraint&>(c);
    // A low bound above the high one leaves the hinge free.
    if (useLimits) h.setLimit(minAngle * math::kDeg2Rad, maxAngle * math::kDeg2Rad);
    else h.setLimit(1.0f, -1.0f);
}

} // namespace engine
