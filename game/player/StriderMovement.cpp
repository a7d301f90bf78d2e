/*
 * Each step takes a velocity from the joystick and run lock on the ground, or keeps the old one in
 * the air, then applies gravity, moves the capsule and turns the body. The velocity persists
 * between steps and other components change it through setDiraction. Listeners hear of a condition
 * change in the middle of the step, before the capsule moves.
 */
#include "game/player/StriderMovement.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/persistence/StoredValues.h"
#include "platform/virtual_input/VirtualInput.h"

#include <algorithm>

void StriderMovement::ChangeMoveCondition(MoveConditions newMoveCondition) {
    if (newMoveCondition == moveCondition) return;
    // Stored before the call, so a listener that asks for the condition gets the new one.
    moveCondition = newMoveCondition;
    MoveCondition.invoke(moveCondition);
}

void StriderMovement::awake() {
    joystickInput = engine().findObjectOfType<Joystick>();
    if (!joystickInput) engine::Log::error("Didn't find \"Joystick\" component. Add a joystick to the scene.");
    runField = engine().findObjectOfType<RunField>();
    if (!runField) engine::Log::error("Didn't find \"RunField\" component. Add a run field to the scene.");
    controller = gameObject().getComponent<engine::CharacterController>();
    if (!controller) controller = gameObject().addComponent<engine::CharacterController>();
    rotateAngle.y = transform().eulerAngles().y;
    sensivity = StoredValues::sensitivity(sensivity);
}

void StriderMovement::onEnable() {
    // The ladder turns the body while this component is disabled. Without reading the yaw again,
    // the first turn would swing back to the old heading.
    rotateAngle.y = transform().eulerAngles().y;
}

void StriderMovement::update() {
    if (!controller) return;
    movement();
    turn();
}

void StriderMovement::movement() {
    engine::Transform& body = transform();
    // A body that did not move vertically since the last step keeps no vertical speed.
    if (body.position().y == oldPlayerPositionY) moveDiraction.y = 0.0f;

    if (controller->isGrounded()) {
        // A landing passes through two announcements in one step, for example Fell and then Walk.
        if (moveCondition == MoveConditions::Fall) {
            moveCondition = MoveConditions::Fell;
            MoveCondition.invoke(MoveConditions::Fell);
        }
        bool run = RunField::isLockRun();
        float speed = run ? runSpeed : walkSpeed;
        // The run lock alone drives the body forward at full deflection; the stick then only adds
        // sideways movement.
        float forward = run ? 1.0f : Joystick::Vertical();
        float sideways = Joystick::Horizontal();
        moveDiraction = body.transformDirection(glm::vec3(sideways, 0.0f, forward)) * speed;
        // Compares squared lengths: the limit is a speed of about 0.00001.
        if (glm::dot(moveDiraction, moveDiraction) < 9.99999944e-11f)
            ChangeMoveCondition(MoveConditions::Idle);
        else
            ChangeMoveCondition(run ? MoveConditions::Run : MoveConditions::Walk);
        if (moveDiraction.y < 0.0f) moveDiraction.y = 0.0f;
    } else if (moveCondition != MoveConditions::Fall) {
        // No steering in the air: the horizontal velocity stays as it left the ground.
        moveCondition = MoveConditions::Fall;
        MoveCondition.invoke(MoveConditions::Fall);
    }
    // Taken before the move, so the next step's comparison shows whether this move changed the
    // height. Taken after it, the heights would match and a fall could never gather speed.
    oldPlayerPositionY = body.position().y;
    Gravity();
}

void StriderMovement::Gravity() {
    if (!controller) return;
    float dt = engine::Time::deltaTime();
    // Speed changes before position: from rest, gravity 10 and a frame of 0.02 s give -0.2 and a
    // move of -0.004.
    moveDiraction.y -= gravity * dt;
    controller->move(moveDiraction * dt);
}

void StriderMovement::turn() {
    float dt = engine::Time::deltaTime();
    rotateAngle.y += platform::VirtualInput::getAxis("MX") * sensivity * dt;
    glm::quat target = engine::math::angleAxis(rotateAngle.y, glm::vec3(0.0f, 1.0f, 0.0f));
    engine::Transform& body = transform();
    if (rotateSpeedSmooth > 0.0f)
        body.setRotation(engine::math::slerp(body.rotation(), target, std::min(1.0f, dt * rotateSpeedSmooth)));
    else
        body.setRotation(target);
}
