#pragma once
// Math helpers with the engine's exact rules: left-handed (x right, y up, z forward), Euler angles
// in degrees applied z, then x, then y; interpolation fractions clamped to 0..1.
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::math {

using glm::quat;
using glm::vec2;
using glm::vec3;

constexpr float kDeg2Rad = 0.017453292519943295f;
constexpr float kRad2Deg = 57.29577951308232f;

inline quat angleAxis(float degrees, vec3 axis) { return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis)); }
// Rotation about y by e.y, times about x by e.x, times about z by e.z.
inline quat euler(vec3 d) {
    return angleAxis(d.y, {0, 1, 0}) * angleAxis(d.x, {1, 0, 0}) * angleAxis(d.z, {0, 0, 1});
}
inline quat euler(float x, float y, float z) { return euler(vec3(x, y, z)); }
// Reads a rotation back as Euler angles, each in [0, 360).
vec3 eulerAngles(quat q);

// Rotation that turns forward (0,0,1) to dir with up as close to `up` as possible.
quat lookRotation(vec3 forward, vec3 up = vec3(0, 1, 0));

inline float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline vec3 lerp(vec3 a, vec3 b, float t) { return a + (b - a) * clamp01(t); }
inline quat slerp(quat a, quat b, float t) { return glm::slerp(a, b, clamp01(t)); }
inline float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// Critically damped smoothing towards target; velocity is carried between calls.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
vec2 smoothDamp(vec2 current, vec2 target, vec2& velocity, float smoothTime, float maxSpeed,
                float deltaTime);

// Clamps the length of v to at most maxLength.
inline vec2 clampMagnitude(vec2 v, float maxLength) {
    float len2 = glm::dot(v, v);
    if (len2 > maxLength * maxLength) return v * (maxLength / std::sqrt(len2));
    return v;
}
inline vec3 clampMagnitude(vec3 v, float maxLength) {
    float len2 = glm::dot(v, v);
    if (len2 > maxLength * maxLength) return v * (maxLength / std::sqrt(len2));
    return v;
}

} // namespace engine::math
