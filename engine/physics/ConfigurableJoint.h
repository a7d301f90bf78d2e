#pragma once
// The six-axis joint. Its axes are the body's local axes. Linear axes are free, limited or
// locked; angular motion is free. Drives pull the anchor towards the connected anchor (plus the
// target position) and the relative rotation towards the one at the first step (times the target
// rotation): force = spring (target - position) + damper (target velocity - velocity), at most
// the maximum force. With all three linear axes limited the limit is a sphere of the linear
// limit's radius around the connected anchor. Drives and limits are solved implicitly before each
// Bullet step, so stiff drives stay stable on light bodies.
#include "engine/physics/Joint.h"

#include <glm/gtc/quaternion.hpp>
#include <limits>

namespace engine {

struct JointDrive {
    float positionSpring = 0.0f;
    float positionDamper = 0.0f;
    float maximumForce = std::numeric_limits<float>::infinity();
};

struct SoftJointLimit {
    float limit = 0.0f;
    float bounciness = 0.0f;
    float contactDistance = 0.0f;
};

enum class JointMotion { Locked, Limited, Free };

class ConfigurableJoint : public Joint {
public:
    JointMotion xMotion = JointMotion::Free;
    JointMotion yMotion = JointMotion::Free;
    JointMotion zMotion = JointMotion::Free;
    SoftJointLimit linearLimit;
    JointDrive xDrive, yDrive, zDrive;
    JointDrive angularXDrive, angularYZDrive;
    glm::vec3 targetPosition{0.0f};       // joint space
    glm::vec3 targetVelocity{0.0f};       // joint space
    glm::quat targetRotation{1, 0, 0, 0}; // relative to the rotation at the first step
    glm::vec3 targetAngularVelocity{0.0f};

protected:
    void prepareStep(float dt) override;
    void settingsChanged() override { restSet_ = false; }

private:
    void driveLinear(Rigidbody& a, Rigidbody* b, float dt);
    void driveAngular(Rigidbody& a, Rigidbody* b, float dt);
    void limitLinear(Rigidbody& a, Rigidbody* b, float dt);

    glm::quat restRelative_{1, 0, 0, 0};
    bool restSet_ = false;
};

} // namespace engine
