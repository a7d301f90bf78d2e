#pragma once
// Steering by tilting the phone like a wheel: how far the screen has turned about the axis out
// of it since calibration (the phone's angle when driving started), from the accelerometer's
// pull in the screen's plane. Past a dead zone the angle grows to full lock, which
// sensitivity brings closer: at 1 full lock is 30 degrees, at 2 it is 15.
#include <glm/vec3.hpp>

namespace platform {

class TiltAxis {
public:
    static constexpr float kDeadZoneDegrees = 3.0f;
    static constexpr float kFullLockDegrees = 30.0f; // at sensitivity 1
    // Less pull than this in the screen's plane (m/s^2, a phone within about 12 degrees of
    // lying flat) gives no angle to steer by.
    static constexpr float kMinPull = 2.0f;

    // Takes the reading as straight ahead; false (and not calibrated) when it gives no angle.
    bool calibrate(glm::vec3 reading);
    bool calibrated() const { return calibrated_; }
    // Degrees the phone has turned clockwise (as its player sees the screen) since calibration,
    // -180 to 180; 0 when uncalibrated or when the reading gives no angle.
    float degrees(glm::vec3 reading) const;
    // -1 (full left) to 1 (full right).
    float steer(glm::vec3 reading, float sensitivity) const;

private:
    bool calibrated_ = false;
    float zero_ = 0.0f; // the calibrated angle of the pull in the screen's plane, radians
};

} // namespace platform
