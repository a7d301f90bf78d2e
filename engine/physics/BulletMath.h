/*
 * Overloads select the direction by argument type, so vec, quat and mat each convert both ways;
 * the finite checks let callers reject NaN or infinite values.
 */
#pragma once
// Conversions between the engine's GLM types and Bullet's. Internal to engine/physics.
#include <LinearMath/btTransform.h>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::bt {

inline btVector3 vec(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::vec3 vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Bullet takes w last while the GLM constructor takes it first, hence the different orders.
inline btQuaternion quat(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat quat(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform pose(glm::vec3 p, glm::quat q) { return btTransform(quat(q), vec(p)); }
inline btMatrix3x3 mat(const glm::mat3& m) {
    // GLM indexes column first and Bullet's constructor reads row by row, so the second argument
    // is m[1][0].
    return btMatrix3x3(m[0][0], m[1][0], m[2][0], m[0][1], m[1][1], m[2][1], m[0][2], m[1][2], m[2][2]);
}
inline glm::mat3 mat(const btMatrix3x3& m) {
    glm::mat3 out;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) out[c][r] = m[r][c];
    return out;
}

inline bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool finite(glm::quat q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

} // namespace engine::bt
