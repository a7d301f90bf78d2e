#pragma once
// The nearest hit of a ray cast.
#include <glm/vec3.hpp>

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;

    // The body the hit collider belongs to, or null for a static collider.
    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

} // namespace engine
