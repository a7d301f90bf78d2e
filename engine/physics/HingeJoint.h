#pragma once
// A hinge about the joint's axis through the anchor (doors). Angles in degrees.
#include "engine/physics/ConstraintJoint.h"

namespace engine {

class HingeJoint : public ConstraintJoint {
public:
    bool useLimits = false;
    float minAngle = 0.0f;
    float maxAngle = 0.0f;

    // The angle from the pose at the first step, in degrees; 0 before the joint is built.
    float angle() const;

protected:
    int axisColumn() const override { return 2; }
    std::unique_ptr<btTypedConstraint> makeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                      const btTransform& frameB) const override;
    void applyLimits(btTypedConstraint& c) const override;
};

} // namespace engine
