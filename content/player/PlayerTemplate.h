#pragma once
// The first-person player of walking mode and its on-screen controls, built in code: the body
// (a capsule of a grown person) with the view camera on top and its animator, the joystick with
// its run field at the lower left, the look area over the rest of the screen (feeding the look
// axes "MX" and "MY"), the jump and crouch buttons and the controller settings panel.
#include <glm/vec3.hpp>

namespace engine {
class Button;
class Canvas;
class Engine;
class GameObject;
} // namespace engine

class JoystickWithRunField;
class RunField;
class Settings;
class StriderCameraAnimation;
class StriderCameraRotation;
class StriderJump;
class StriderLadderMovement;
class StriderMovement;
class StriderSit;
class TouchField;

namespace content {

struct WalkingControls {
    engine::Canvas* canvas = nullptr;
    JoystickWithRunField* joystick = nullptr;
    RunField* runField = nullptr;
    TouchField* touchField = nullptr;
    engine::Button* jumpButton = nullptr;
    engine::Button* crouchButton = nullptr;
    engine::Button* settingsButton = nullptr;
    Settings* settings = nullptr;
};

struct PlayerRig {
    engine::GameObject* body = nullptr;
    StriderMovement* movement = nullptr;
    StriderJump* jump = nullptr;
    StriderSit* sit = nullptr;
    StriderLadderMovement* ladder = nullptr;
    engine::GameObject* camera = nullptr;
    StriderCameraRotation* cameraRotation = nullptr;
    StriderCameraAnimation* cameraAnimation = nullptr;
    WalkingControls controls;
};

// Capsule of a grown person; the body's position is the capsule's centre.
constexpr float kPlayerHeight = 1.8f;
constexpr float kPlayerRadius = 0.35f;

// Degrees the view turns for a drag across the whole screen width at sensitivity 1; at the
// default sensitivity 8 a full-width drag turns 180 degrees.
constexpr float kLookDegreesPerScreen = 22.5f;

// The player standing with its feet at feet, facing yawDegrees, and its controls (the canvas is
// a root object of its own). The look axes "MX" and "MY" read the look area from now on.
PlayerRig buildPlayer(engine::Engine& engine, glm::vec3 feet, float yawDegrees);

} // namespace content
