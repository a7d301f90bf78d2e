/*
 * start finds the wheel collider on the parent once; lateUpdate then copies its world pose to this
 * transform each frame, and does nothing while that reference is empty.
 */
#include "content/art/WheelVisual.h"

#include "engine/core/GameObject.h"

namespace content {

void WheelVisual::start() {
    if (engine::GameObject* hub = gameObject().parent()) wheel_ = hub->getComponent<platform::WheelCollider>();
}

void WheelVisual::lateUpdate() {
    platform::WheelCollider* wheel = wheel_.get();
    if (!wheel) return;
    glm::vec3 position;
    glm::quat rotation;
    wheel->getWorldPose(position, rotation);
    transform().setPosition(position);
    transform().setRotation(rotation);
}

} // namespace content
