#include "platform/vehicle/WheelCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
constexpr float kGravity = 9.81f;
constexpr float kTwoPi = 6.2831853f;
// Past full compression the bump stop is this many times stiffer than the spring.
constexpr float kBumpStop = 8.0f;
// Share of a wheel's sideways slip cancelled in one step: firm grip without ringing.
constexpr float kSideRelax = 0.5f;
constexpr float kRollingResistance = 0.015f;
} // namespace

float WheelCollider::worldRadius() const {
    return std::max(0.001f, radius * std::abs(transform().lossyScale().y));
}

void WheelCollider::updateSuspension(engine::Rigidbody& car) {
    simulatedRadius_ = radius;
    const engine::Transform& hub = transform();
    glm::vec3 up = car.transform().up();
    glm::vec3 origin = hub.position();
    float r = worldRadius();
    float reach = suspensionDistance + r;
    engine::RaycastHit hit;
    grounded_ = engine::Physics::raycast(origin, -up, hit, reach, engine::Physics::kDefaultRaycastLayers,
                                         engine::QueryTriggerInteraction::Ignore, &car);
    if (!grounded_) {
        compression_ = 0.0f;
        load_ = 0.0f;
        travel_ = suspensionDistance;
        return;
    }
    float pushedIn = reach - hit.distance;
    float x = std::min(pushedIn, suspensionDistance);
    float over = std::max(0.0f, pushedIn - suspensionDistance);
    // How fast the hub closes on the ground, from the bodies' own velocities: a landing wheel
    // gets no damper jolt from a compression that jumped between steps.
    glm::vec3 ground = hit.rigidbody() ? hit.rigidbody()->getPointVelocity(hit.point) : glm::vec3(0.0f);
    float speed = -glm::dot(car.getPointVelocity(origin) - ground, up);
    compression_ = x;
    load_ = std::max(0.0f, suspensionSpring * (x + kBumpStop * over) + suspensionDamper * speed);
    travel_ = std::max(0.0f, hit.distance - r);
    contact_ = hit.point;
    normal_ = hit.normal;
}

void WheelCollider::applyForces(engine::Rigidbody& car, float dt) {
    float r = worldRadius();
    glm::vec3 up = car.transform().up();
    glm::quat steer = engine::math::angleAxis(steerAngle, up);
    glm::vec3 heading = steer * car.transform().forward();
    if (!grounded_) {
        // A free wheel spins up under the motor and slows down by itself.
        float w = rpm_ * kTwoPi / 60.0f;
        w += motorTorque / 20.0f * dt;
        w *= std::max(0.0f, 1.0f - (brakeTorque > 0.0f ? 10.0f : 0.5f) * dt);
        rpm_ = w * 60.0f / kTwoPi;
        spin_ += w * dt;
        return;
    }
    glm::vec3 n = normal_;
    glm::vec3 fwd = heading - n * glm::dot(heading, n);
    if (glm::length(fwd) < 1e-4f) return;
    fwd = glm::normalize(fwd);
    glm::vec3 side = glm::cross(n, fwd);

    glm::vec3 v = car.getPointVelocity(contact_);
    float vLong = glm::dot(v, fwd);
    float vLat = glm::dot(v, side);
    float share = load_ / kGravity; // the mass this wheel carries

    float lateral = -vLat * share / dt * kSideRelax;
    float stopping = std::abs(vLong) * share / dt; // the most that stops the wheel in one step
    float brake = std::min(brakeTorque / r + kRollingResistance * load_, stopping);
    float longitudinal = motorTorque / r - (vLong > 0.0f ? brake : vLong < 0.0f ? -brake : 0.0f);
    float limit = grip * load_;
    float total = std::sqrt(lateral * lateral + longitudinal * longitudinal);
    if (total > limit && total > 0.0f) {
        lateral *= limit / total;
        longitudinal *= limit / total;
    }
    // The ground pushes back along its normal and grips along its plane, at the contact.
    car.addForceAtPosition(n * load_ + fwd * longitudinal + side * lateral, contact_);

    float w = vLong / r;
    rpm_ = w * 60.0f / kTwoPi;
    spin_ += w * dt;
}

void WheelCollider::getWorldPose(glm::vec3& position, glm::quat& rotation) const {
    const engine::Transform& hub = transform();
    glm::vec3 up = hub.up();
    position = hub.position() - up * travel_;
    rotation = hub.rotation() * engine::math::angleAxis(steerAngle, glm::vec3(0, 1, 0)) *
               engine::math::angleAxis(spin_ * engine::math::kRad2Deg, glm::vec3(1, 0, 0));
}

} // namespace platform
