/*
 * Turns a capsule contact with a rigidbody into an impulse applied at the player's position, not
 * the body's centre, so it can also spin the body.
 */
#include "game/player/StriderPushObject.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

void StriderPushObject::start() {
    controller = gameObject().getComponent<StriderMovement>();
}

void StriderPushObject::onControllerColliderHit(const engine::ControllerColliderHit& hit) {
    engine::Rigidbody* body = hit.rigidbody();
    if (!body || !controller) return;
    glm::vec3 from = transform().position();
    glm::vec3 direction = hit.gameObject().transform().position() - from;
    float length = glm::length(direction);
    // Coinciding positions give no direction; only the velocity part then pushes.
    direction = length > 0.00001f ? direction / length : glm::vec3(0.0f);
    body->addForceAtPosition(direction + controller->Diraction() * forcePush, from, engine::ForceMode::Impulse);
}
