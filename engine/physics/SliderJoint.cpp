#include "engine/physics/SliderJoint.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

float SliderJoint::position() const {
    auto* s = static_cast<btSliderConstraint*>(constraint());
    return s ? s->getLinearPos() : 0.0f;
}

std::unique_ptr<btTypedConstraint> SliderJoint::makeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                               const btTransform& frameB) const {
    // Bullet slides body b's frame along a's; ours moves this body against the connected one.
    return std::make_unique<btSliderConstraint>(b, a, frameB, frameA, true);
}

void SliderJoint::applyLimits(btTypedConstraint& c) const {
    auto& s = static_cast<btSliderConstraint&>(c);
    if (useLimits) {
        s.setLowerLinLimit(minDistance);
        s.setUpperLinLimit(maxDistance);
    } else {
        s.setLowerLinLimit(1.0f);
        s.setUpperLinLimit(-1.0f);
    }
    s.setLowerAngLimit(0.0f);
    s.setUpperAngLimit(0.0f);
    // A drawer stops dead at its end instead of bouncing back.
    s.setRestitutionLimLin(0.0f);
}

} // namespace engine
