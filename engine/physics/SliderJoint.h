#pragma once
// A slide along the joint's axis with no turning (drawers, sliding parts). Distances in metres.
#include "engine/physics/ConstraintJoint.h"

namespace engine {

class SliderJoint : public ConstraintJoint {
public:
    bool useLimits = false;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;

    // The position along the axis from the pose at the first step; 0 before the joint is built.
    float position() const;

protected:
    int axisColumn() const override { return 0; }
    std::unique_ptr<btTypedConstraint> makeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                      const btTransform& frameB) const override;
    void applyLimits(btTypedConstraint& c) const override;
};

} // namespace engine
