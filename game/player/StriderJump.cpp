/*
 * Replaces only the vertical part of a grounded body's velocity, so the jump keeps its run-up.
 */
#include "game/player/StriderJump.h"

#include "engine/core/GameObject.h"

void StriderJump::start() {
    controller = gameObject().getComponent<StriderMovement>();
}

void StriderJump::Jump() {
    if (!controller) return;
    engine::CharacterController* cc = controller->GetCharacterController();
    if (!cc || !cc->isGrounded()) return;
    controller->ChangeMoveCondition(MoveConditions::Jump);
    glm::vec3 v = controller->Diraction();
    v.y = jumpForce;
    controller->setDiraction(v);
    // Lifts the body now; if it were still grounded at the next step, walking would overwrite the
    // jump speed.
    controller->Gravity();
}
