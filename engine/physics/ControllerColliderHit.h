#pragma once
// A collider touched by a character controller during one move.
#include <glm/vec3.hpp>

namespace engine {

class CharacterController;
class Collider;
class GameObject;
class Rigidbody;

struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};      // away from the touched surface
    glm::vec3 moveDirection{0.0f};
    float moveLength = 0.0f;     // distance the controller travelled in this pass before the touch

    GameObject& gameObject() const;
    // The body the touched collider belongs to, or null.
    Rigidbody* rigidbody() const;
};

} // namespace engine
