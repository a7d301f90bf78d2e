/*
 * Each late update puts the tyre either at the world pose of the hub's wheel collider or back at
 * rest on its part, finding the hub two parents up: tyre, part, hub.
 */
#include "content/scenes/FittedWheel.h"

#include "engine/core/GameObject.h"
#include "game/car/InterectableObjects.h"
#include "platform/vehicle/WheelCollider.h"

namespace content {

void FittedWheel::lateUpdate() {
    engine::GameObject* part = gameObject().parent();
    engine::GameObject* hub = part ? part->parent() : nullptr;
    auto* slot = hub ? hub->getComponent<InterectableObjects>() : nullptr;
    // Hanging under a hub is not enough: the slot must also hold this very part as its fitted
    // detail, otherwise the tyre rests on the part.
    if (slot && slot->wheel && slot->nowDetail && &slot->nowDetail->gameObject() == part) {
        glm::vec3 position;
        glm::quat rotation;
        slot->wheel->getWorldPose(position, rotation);
        transform().setPosition(position);
        transform().setRotation(rotation);
    } else if (transform().localPosition() != glm::vec3(0.0f) || transform().localRotation() != glm::quat(1, 0, 0, 0)) {
        transform().setLocalPosition(glm::vec3(0.0f));
        transform().setLocalRotation(glm::quat(1, 0, 0, 0));
    }
}

} // namespace content
