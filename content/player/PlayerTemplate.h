#pragma once
// The first-person player of walking mode and its on-screen controls, built in code: the
// joystick with its run field at the lower left, the look area over the rest of the screen
// (feeding the look axes "MX" and "MY"), and the buttons.
#include <glm/vec3.hpp>

namespace engine {
class Canvas;
class Engine;
} // namespace engine

class JoystickWithRunField;
class RunField;
class TouchField;

namespace content {

struct WalkingControls {
    engine::Canvas* canvas = nullptr;
    JoystickWithRunField* joystick = nullptr;
    RunField* runField = nullptr;
    TouchField* touchField = nullptr;
};

// Degrees the view turns for a drag across the whole screen width at sensitivity 1; at the
// default sensitivity 8 a full-width drag turns 180 degrees.
constexpr float kLookDegreesPerScreen = 22.5f;

// The controls canvas (a root object) and the look axes fed from the look area's drag.
WalkingControls buildWalkingControls(engine::Engine& engine);

} // namespace content
