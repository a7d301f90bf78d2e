#pragma once
// The game scene's pause panel, on a canvas of its own above the HUD: a dimmed screen that
// holds back every touch, and in its centre Resume and Settings over Menu and Quit.
namespace engine {
class Engine;
class GameObject;
} // namespace engine
class PauseMenu;

namespace content {

// settingsPanel: the look settings the Settings button opens.
PauseMenu* buildPausePanel(engine::Engine& engine, engine::GameObject* settingsPanel);

} // namespace content
