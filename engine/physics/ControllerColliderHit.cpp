/*
 * Finds the touched object and its body through the collider; gameObject() needs one set,
 * rigidbody() accepts null.
 */
#include "engine/physics/ControllerColliderHit.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace engine {

GameObject& ControllerColliderHit::gameObject() const { return collider->gameObject(); }
Rigidbody* ControllerColliderHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

} // namespace engine
