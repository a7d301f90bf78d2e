/*
 * Sit switches the wanted posture, and update eases the capsule's height towards it and sets the
 * matching walk speed. Standing up by Sit first needs free room overhead. The height and walk
 * speed read at start are what standing returns to, so update overwrites a walk speed set
 * elsewhere.
 */
#include "game/player/StriderSit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

#include <algorithm>

void StriderSit::start() {
    controller = gameObject().getComponent<StriderMovement>();
    if (!controller) return;
    if (engine::CharacterController* cc = controller->GetCharacterController()) standHeight = cc->height();
    walkSpeed = controller->WalkSpeed();
}

void StriderSit::update() {
    if (!controller) return;
    if (controller->GetMoveCondition() == MoveConditions::Climb)
        isSit = false;
    else if (isSit)
        RunField::setIsLockRun(false);
    controller->setWalkSpeed(isSit ? sitSpeed : walkSpeed);
    float step = engine::Time::deltaTime() * changeSitSpeed;
    // t runs from 0 standing to 1 sitting: heights 2 and 1 with t = 0.25 give 1.75.
    t = std::clamp(isSit ? t + step : t - step, 0.0f, 1.0f);
    if (engine::CharacterController* cc = controller->GetCharacterController())
        cc->setHeight(standHeight + (sitHeight - standHeight) * t);
}

void StriderSit::Sit() {
    if (!isSit)
        isSit = true;
    else if (isStandUp())
        isSit = false;
}

bool StriderSit::isStandUp() const {
    engine::CharacterController* cc = controller ? controller->GetCharacterController() : nullptr;
    if (!cc) return true;
    engine::CharacterController::Bounds b = cc->bounds();
    glm::vec3 top(b.center.x, b.max().y, b.center.z);
    glm::vec3 up = transform().up();
    if (engine::Physics::raycast(top, up, rayLength)) return false;
    // The head needs the capsule's whole width, not only the line above its axis: spheres of the
    // capsule's radius swept up through the room the standing body takes.
    const float r = cc->radius();
    const float step = r * 0.5f;
    // The last sphere ends at rayLength: radius 0.5 and rayLength 1 test d = 0, 0.25 and 0.5. The
    // small margin keeps rounding from dropping that last one.
    for (float d = 0.0f; d <= rayLength - r + 1e-4f; d += step) {
        engine::Physics::overlapSphere(top + up * d, r, overlap_, engine::Physics::kDefaultRaycastLayers,
                                       engine::QueryTriggerInteraction::Ignore);
        for (engine::Collider* c : overlap_)
            if (&c->gameObject() != &gameObject()) return false;
        // A zero radius gives a zero step, which would loop forever.
        if (step <= 0.0f) break;
    }
    return true;
}
