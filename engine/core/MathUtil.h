#pragma once
// Math helpers with the engine's exact rules: left-handed (x right, y up, z forward), Euler angles
// in degrees applied z, then x, then y; interpolation fractions clamped to 0..1.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::math {

using glm::quat;
using glm::vec2;
using glm::vec3;

constexpr float kDeg2Rad = 0.017453292519943295f;
constexpr float kRad2Deg = 57.29577951308232f;

// Rotation about y by e.y, times about x by e.x, times about z by e.z.
quat euler(vec3 degrees);
inline quat euler(float x, float y, float z) { return euler(vec3(x, y, z)); }
// Reads a rotation back as Euler angles, each in [0, 360).
vec3 eulerAngles(quat q);

quat angleAxis(float degrees, vec3 axis);
// Rotation that turns forward (0,0,1) to dir with up as close to `up` as possible.
quat lookRotation(vec3 forward, vec3 up = vec3(0, 1, 0));

float clamp01(float t);
float lerp(float a, float b, float t);
vec3 lerp(vec3 a, vec3 b, float t);
quat slerp(quat a, quat b, float t);
float moveTowards(float current, float target, float maxDelta);

// Critically damped smoothing towards target; velocity is carried between calls.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
vec2 smoothDamp(vec2 current, vec2 target, vec2& velocity, float smoothTime, float maxSpeed,
                float deltaTime);

// Clamps the length of v to at most maxLength.
vec2 clampMagnitude(vec2 v, float maxLength);
vec3 clampMagnitude(vec3 v, float maxLength);

} // namespace engine::math
