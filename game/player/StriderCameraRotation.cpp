/*
 * Each frame places the eye from the capsule's current bounds, so it follows changes of the
 * capsule's height, then eases the local pitch. Yaw is left to the parent body.
 */
#include "game/player/StriderCameraRotation.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "platform/virtual_input/VirtualInput.h"

#include <algorithm>

void StriderCameraRotation::update() {
    if (!controller) return;
    engine::Transform& cam = transform();
    if (engine::CharacterController* cc = controller->GetCharacterController()) {
        engine::CharacterController::Bounds b = cc->bounds();
        cam.setPosition(glm::vec3(b.center.x, b.max().y - eyeBelowTop, b.center.z));
    }
    float dt = engine::Time::deltaTime();
    rotateAngle.x -= platform::VirtualInput::getAxis("MY") * controller->Sensivity() * dt;
    // The accumulated angle itself is limited, so pushing on past 90 degrees stores no excess to
    // unwind later.
    rotateAngle.x = std::clamp(rotateAngle.x, -90.0f, 90.0f);
    glm::quat target = engine::math::angleAxis(rotateAngle.x, glm::vec3(1.0f, 0.0f, 0.0f));
    if (rotateSpeedSmooth > 0.0f)
        cam.setLocalRotation(engine::math::slerp(cam.localRotation(), target, std::min(1.0f, dt * rotateSpeedSmooth)));
    else
        cam.setLocalRotation(target);
}
