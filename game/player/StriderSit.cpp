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
    return !engine::Physics::raycast(top, transform().up(), rayLength);
}
