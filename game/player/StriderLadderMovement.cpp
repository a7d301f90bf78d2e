#include "game/player/StriderLadderMovement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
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
    towardsLadder = glm::length(glm::vec2(d.x, d.z)) > 1e-5f ? glm::normalize(glm::vec3(d.x, 0.0f, d.z)) : glm::vec3(0.0f);
    steppedOff = 0.0f;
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
    engine::CharacterController* cc = controller->GetCharacterController();
    // At the top, pushing on steps over the top towards the ladder (onto a deck) before handing
    // the body back, so that it lands on what the ladder leads to rather than beside it.
    if (body.position().y >= endLadderPosition.y && v > 0.0f && cc) {
        stepOffTop(*cc, v, dt);
        controller->ChangeMoveCondition(MoveConditions::Climb);
        return;
    }
    moveDiraction = body.transformDirection(glm::vec3(0.0f, v, 0.0f)) * climbSpeed;
    if (cc) cc->move(moveDiraction * dt);
    if (t <= 1.0f) {
        t += dt * normalizationSpeed;
        glm::vec3 p = body.position();
        // Not clamped: the last slide step may pass the standing point by the part of t above 1.
        p.x = oldPlayerPosition.x + (playerLadderPosition.x - oldPlayerPosition.x) * t;
        p.z = oldPlayerPosition.z + (playerLadderPosition.z - oldPlayerPosition.z) * t;
        body.setPosition(p);
    }
    // At the top the body holds on until it is pushed over (above) or back down.
    float y = body.position().y;
    if (y == oldPlayerPosition.y) ClimbDown();
    if (v < 0.0f && y <= begginLadderPosition.y) ClimbDown();
    controller->ChangeMoveCondition(MoveConditions::Climb);
}

void StriderLadderMovement::stepOffTop(engine::CharacterController& cc, float v, float dt) {
    engine::Transform& body = transform();
    glm::vec3 step = towardsLadder * climbSpeed * v * dt;
    glm::vec3 before = body.position();
    moveDiraction = step / std::max(dt, 1e-6f);
    cc.move(step);
    float moved = glm::length(glm::vec2(body.position().x - before.x, body.position().z - before.z));
    steppedOff += moved;
    // Ground under the body's centre within a step: it stands over the deck.
    float reach = cc.height() * 0.5f + cc.stepOffset + cc.skinWidth;
    engine::RaycastHit hit;
    bool ground = engine::Physics::raycast(body.position(), glm::vec3(0.0f, -1.0f, 0.0f), hit, reach,
                                           engine::Physics::kDefaultRaycastLayers,
                                           engine::QueryTriggerInteraction::Ignore);
    bool blocked = glm::length(step) > 1e-6f && moved < 0.1f * glm::length(step);
    if (ground || blocked || steppedOff >= kMaxStepOff) ClimbDown();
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
    if (!controller) return;
    // The body leaves the ladder without the speed it walked in with: in the air it would carry
    // the body that way (away from the deck, or off the ladder's side).
    controller->setDiraction(glm::vec3(0.0f));
    controller->setEnabled(true);
}
