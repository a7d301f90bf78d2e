/*
 * Reads quaternions back as Euler angles, builds them from a viewing direction, and eases numbers
 * or 2D vectors towards a target. Nothing is stored here. Smoothing hands its speed back through
 * the velocity reference, so a caller keeps one such variable per smoothed value.
 */
#include "engine/core/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

namespace {
float positiveDegrees(float a) {
    constexpr float eps = 0.0057f;
    if (a < -eps) a += 360.0f;
    else if (a > 360.0f - eps) a -= 360.0f;
    return a;
}
} // namespace

vec3 eulerAngles(quat q) {
    const float w = q.w, x = q.x, y = q.y, z = q.z;
    // Rounding can push the sine just past 1, where asin gives NaN.
    const float sinX = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey = 0.0f, ez = 0.0f;
    if (std::abs(sinX) > 0.9999995f) {
        // Pitched straight up or down: y and z turn about the same axis, and the two atan2 below
        // would split the turn between them by rounding (differently on another processor).
        // Give it all to y: q = qy * qx(+-90), so qy = q * inverse(qx).
        const float h = std::copysign(0.70710678f, sinX);
        const quat p = q * quat(0.70710678f, -h, 0.0f, 0.0f);
        ex = std::copysign(1.57079633f, sinX);
        // p is a pure y turn holding half the angle, hence the doubling.
        ey = 2.0f * std::atan2(p.y, p.w);
    } else {
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    }
    return {positiveDegrees(ex * kRad2Deg), positiveDegrees(ey * kRad2Deg), positiveDegrees(ez * kRad2Deg)};
}

quat lookRotation(vec3 forward, vec3 up) {
    if (glm::dot(forward, forward) < 1e-12f) return quat(1, 0, 0, 0);
    vec3 f = glm::normalize(forward);
    vec3 r = glm::cross(up, f);
    // up is parallel to forward, so x replaces it: looking along +y gives right +z and up +x.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(vec3(1, 0, 0), f);
    r = glm::normalize(r);
    vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f); // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    float st = std::max(0.0001f, smoothTime);
    float w = 2.0f / st;
    float x = w * deltaTime;
    // Approximates exp(-x). From 0 to 10 at rest, with smoothTime 1, deltaTime 0.5 and ample
    // maxSpeed, x is 1, e about 0.368 and the result about 2.63.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * st;
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + w * change) * deltaTime;
    velocity = (velocity - w * temp) * e;
    float out = target + (change + temp) * e;
    if ((original - current > 0.0f) == (out > original)) {
        out = original;
        velocity = 0.0f;
    }
    return out;
}

vec2 smoothDamp(vec2 current, vec2 target, vec2& velocity, float smoothTime, float maxSpeed,
                float deltaTime) {
    float st = std::max(0.0001f, smoothTime);
    float w = 2.0f / st;
    float x = w * deltaTime;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    vec2 change = current - target;
    vec2 original = target;
    // Limits the length, not each axis, so the direction is kept.
    change = clampMagnitude(change, maxSpeed * st);
    target = current - change;
    vec2 temp = (velocity + w * change) * deltaTime;
    velocity = (velocity - w * temp) * e;
    vec2 out = target + (change + temp) * e;
    // Positive when out lies beyond the unclamped target, seen from current: land on it and stop.
    if (glm::dot(original - current, out - original) > 0.0f) {
        out = original;
        velocity = vec2(0);
    }
    return out;
}

} // namespace engine::math
