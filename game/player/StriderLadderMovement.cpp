#include "game/player/StriderLadderMovement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "platform/virtual_input/VirtualInput.h"

#include <algorithm>
#include <cmath>

void StriderLadderMovement::awake() {
    controller = gameObject().getComponent<StriderMovement>();
}

void StriderLadderMovement::start() {
    setEnabled(false);
}

void StriderLadderMovement::Cling(engine::Transform& ladderTransform, glm::vec3 bottom, glm::vec3 top) {
    setEnabled(true);
    begginLadderPosition = bottom;
    endLadderPosition = top;
    t = 0.0f;
    if (controller) controller->setEnabled(false);
    glm::vec3 ladder = ladderTransform.position();
    glm::vec3 d = ladder - (ladder + ladderTransform.right());
    clingPlayerRotation = std::atan2(d.x, d.z) * (180.0f / 3.1415927f);
    oldPlayerPosition = transform().position();
    playerLadderPosition = ladder - 0.25f * d;
}

void StriderLadderMovement::update() {
    if (!controller) return;
    climb();
    turn();
}

void StriderLadderMovement::climb() {
    engine::Transform& body = transform();
    float dt = engine::Time::deltaTime();
    float v = Joystick::Vertical();
    moveDiraction = body.transformDirection(glm::vec3(0.0f, v, 0.0f)) * climbSpeed;
    if (engine::CharacterController* cc = controller->GetCharacterController()) cc->move(moveDiraction * dt);
    if (t <= 1.0f) {
        t += dt * normalizationSpeed;
        glm::vec3 p = body.position();
        // Not clamped: the last slide step may pass the standing point by the part of t above 1.
        p.x = oldPlayerPosition.x + (playerLadderPosition.x - oldPlayerPosition.x) * t;
        p.z = oldPlayerPosition.z + (playerLadderPosition.z - oldPlayerPosition.z) * t;
        body.setPosition(p);
    }
    float y = body.position().y;
    if (y >= endLadderPosition.y) ClimbDown();
    if (y == oldPlayerPosition.y) ClimbDown();
    if (v < 0.0f && y <= begginLadderPosition.y) ClimbDown();
    controller->ChangeMoveCondition(MoveConditions::Climb);
}

void StriderLadderMovement::turn() {
    float dt = engine::Time::deltaTime();
    rotateAngle.y += platform::VirtualInput::getAxis("MX") * controller->Sensivity() * dt;
    rotateAngle.y = std::clamp(rotateAngle.y, -60.0f, 60.0f);
    glm::quat target = engine::math::angleAxis(rotateAngle.y + clingPlayerRotation, glm::vec3(0.0f, 1.0f, 0.0f));
    engine::Transform& body = transform();
    float smooth = controller->RotateSpeedSmooth();
    if (smooth > 0.0f)
        body.setRotation(engine::math::slerp(body.rotation(), target, std::min(1.0f, dt * smooth)));
    else
        body.setRotation(target);
}

void StriderLadderMovement::ClimbDown() {
    setEnabled(false);
    if (controller) controller->setEnabled(true);
}
