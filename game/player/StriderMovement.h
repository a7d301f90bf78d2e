#pragma once
// The first-person body of walking mode: walks and runs by the joystick and the run lock, falls
// by its own gravity, turns by the look axis "MX", and announces every change of its movement
// condition. Moves through the character controller on the same object.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/UiEvent.h"
#include "game/player/Joystick.h"
#include "game/player/MoveConditions.h"
#include "game/player/RunField.h"

#include <functional>
#include <glm/glm.hpp>

class StriderMovement : public engine::Component {
public:
    // A subscriber of the movement condition.
    using Move = std::function<void(MoveConditions moveCondition)>;

    float sensivity = 0.0f;         // degrees per second per unit of look axis
    float rotateSpeedSmooth = 0.0f; // body-turn smoothing rate; 0 turns at once
    float gravity = 0.0f;
    float walkSpeed = 0.0f;
    float runSpeed = 0.0f;
    engine::Weak<engine::CharacterController> controller;
    engine::Weak<Joystick> joystickInput;
    engine::Weak<RunField> runField;
    MoveConditions moveCondition = MoveConditions::Walk;
    glm::vec3 moveDiraction{0.0f};  // velocity, units per second
    glm::vec2 rotateAngle{0.0f};    // y: the accumulated body yaw in degrees
    float oldPlayerPositionY = 0.0f;
    engine::UiEvent<MoveConditions> MoveCondition;

    // Sets the condition and tells every subscriber, in subscription order; nothing when unchanged.
    void ChangeMoveCondition(MoveConditions newMoveCondition);
    // One frame of gravity, then the capsule moves by the velocity.
    void Gravity();

    float WalkSpeed() const { return walkSpeed; }
    void setWalkSpeed(float v) { walkSpeed = v; }
    float Sensivity() const { return sensivity; }
    void setSensivity(float v) { sensivity = v; }
    float RotateSpeedSmooth() const { return rotateSpeedSmooth; }
    void setRotateSpeedSmooth(float v) { rotateSpeedSmooth = v; }
    glm::vec3 Diraction() const { return moveDiraction; }
    void setDiraction(glm::vec3 v) { moveDiraction = v; }
    Joystick* GetJoystickInput() const { return joystickInput.get(); }
    RunField* GetRunField() const { return runField.get(); }
    engine::CharacterController* GetCharacterController() const { return controller.get(); }
    MoveConditions GetMoveCondition() const { return moveCondition; }

protected:
    void awake() override;
    void onEnable() override;
    void update() override;

private:
    void movement();
    void turn();
};
