#pragma once
// Base of the joints that Bullet solves as a constraint (hinge, slider). The joint's frame is
// fixed at the first step: its zero angle or position is the pose the body had then.
#include "engine/physics/Joint.h"

#include <glm/gtc/quaternion.hpp>
#include <memory>

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace engine {

class ConstraintJoint : public Joint {
public:
    ConstraintJoint();
    ~ConstraintJoint() override;

    // The joint's axis in this object's local space; default x.
    glm::vec3 axis() const { return axis_; }
    void setAxis(glm::vec3 local);

protected:
    // Which column of the joint frame Bullet treats as the axis (hinge: z, slider: x).
    virtual int axisColumn() const = 0;
    virtual std::unique_ptr<btTypedConstraint> makeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                              const btTransform& frameB) const = 0;
    // Pushes the current limits into the live constraint.
    virtual void applyLimits(btTypedConstraint& c) const = 0;

    void prepareStep(float dt) override;
    void dropConstraint() override;
    void settingsChanged() override;
    btTypedConstraint* constraint() const { return constraint_.get(); }

private:
    glm::vec3 axis_{1.0f, 0.0f, 0.0f};
    std::unique_ptr<btTypedConstraint> constraint_;
    Rigidbody* builtA_ = nullptr;
    Rigidbody* builtB_ = nullptr;
    unsigned genA_ = 0, genB_ = 0;
    // The frame, fixed at the first step: in this object's space and in the connected body's
    // (or the world's).
    bool frameSet_ = false;
    glm::quat basisA_{1, 0, 0, 0}, basisB_{1, 0, 0, 0};
    glm::vec3 pivotB_{0.0f};
};

} // namespace engine
