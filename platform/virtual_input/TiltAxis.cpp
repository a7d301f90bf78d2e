#include "platform/virtual_input/TiltAxis.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
constexpr float kPi = 3.14159265358979f;

bool inPlane(glm::vec3 r) { return std::hypot(r.x, r.y) >= TiltAxis::kMinPull; }
} // namespace

bool TiltAxis::calibrate(glm::vec3 reading) {
    calibrated_ = inPlane(reading);
    if (calibrated_) zero_ = std::atan2(reading.y, reading.x);
    return calibrated_;
}

float TiltAxis::degrees(glm::vec3 reading) const {
    if (!calibrated_ || !inPlane(reading)) return 0.0f;
    // A phone turned clockwise sees the pull, which stays put in the world, turn the other way
    // in its own axes: counter-clockwise, a growing angle.
    const float turned = std::remainder(std::atan2(reading.y, reading.x) - zero_, 2.0f * kPi);
    return turned * 180.0f / kPi;
}

float TiltAxis::steer(glm::vec3 reading, float sensitivity) const {
    const float a = degrees(reading);
    const float fullLock = kFullLockDegrees / std::max(sensitivity, 0.01f);
    if (fullLock <= kDeadZoneDegrees) return std::abs(a) > kDeadZoneDegrees ? std::copysign(1.0f, a) : 0.0f;
    const float past = std::max(0.0f, std::abs(a) - kDeadZoneDegrees) / (fullLock - kDeadZoneDegrees);
    return std::copysign(std::min(1.0f, past), a);
}

} // namespace platform
