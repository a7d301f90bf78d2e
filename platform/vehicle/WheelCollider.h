#pragma once
// A raycast wheel on a hub object of a car. The hub is the top of the suspension: a ray goes
// down the car's up axis for the suspension distance plus the radius, the spring and damper push
// the car up at the hub, and the tyre grips at the contact point within a friction circle. The
// car's vehicle controller runs the wheels every physics step.
#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class Rigidbody;
}

namespace platform {

class WheelCollider : public engine::Component {
public:
    // In the hub's scale: the world radius is radius times the hub's scale on y. Settable at any
    // time; a bare hub uses a tiny radius and leaves the car resting on that corner.
    float radius = 0.33f;
    float suspensionDistance = 0.2f;
    float suspensionSpring = 35000.0f; // N/m
    float suspensionDamper = 4500.0f;  // N s/m
    float grip = 1.0f;                 // friction coefficient of the tyre
    float motorTorque = 0.0f;          // N m, positive drives forward
    float brakeTorque = 0.0f;          // N m
    float steerAngle = 0.0f;           // degrees about the car's up axis, positive to the right

    bool isGrounded() const { return grounded_; }
    // Turns per minute, positive rolling forward.
    float rpm() const { return rpm_; }
    // The suspension force the wheel carries now, in newtons.
    float load() const { return load_; }
    // How far the suspension is pushed in, in metres.
    float compression() const { return compression_; }
    // The wheel centre and its rotation (steer and spin), for visuals.
    void getWorldPose(glm::vec3& position, glm::quat& rotation) const;

    // The radius changed since the wheel last ran (a wheel fitted or taken off).
    bool radiusChanged() const { return radius != simulatedRadius_; }

    // One physics step, in two halves so that the controller can add anti-roll forces between.
    void updateSuspension(engine::Rigidbody& car);
    void applyForces(engine::Rigidbody& car, float dt);

private:
    float worldRadius() const;

    bool grounded_ = false;
    float load_ = 0.0f;
    float compression_ = 0.0f;
    float rpm_ = 0.0f;
    float spin_ = 0.0f; // radians, for the visual pose
    float travel_ = 0.0f; // hub to wheel centre
    float simulatedRadius_ = 0.0f;
    glm::vec3 contact_{0.0f}, normal_{0.0f, 1.0f, 0.0f};
};

} // namespace platform
