#pragma once
// The game scene's HUD: the walking and driving control panels, the fuel gauge, the engine and
// exit buttons, the grab/interact/eat prompts, the notification window and the odometer.
namespace engine {
class Engine;
class GameObject;
} // namespace engine
namespace platform {
class Odometer;
}
class UI_Manager;

namespace content {

struct Hud {
    UI_Manager* manager = nullptr;
    platform::Odometer* odometer = nullptr;
    engine::GameObject* canvas = nullptr;
};

// backToMenu runs when the menu button is pressed.
Hud buildHud(engine::Engine& engine);

} // namespace content
