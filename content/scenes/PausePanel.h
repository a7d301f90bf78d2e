#pragma once
// The game scene's pause panel, on a canvas of its own above the HUD: a dimmed screen that
// holds back every touch, and in its centre Resume and Settings over Menu and Quit. Settings
// opens the settings view in its place: the menu's sound and picture settings beside the look
// settings, with a close button; a tap outside the panel closes it too.
namespace engine {
class Engine;
} // namespace engine
class PauseMenu;
class Settings;

namespace content {

// look: the walking controls' look settings; the pause panel's own change the same player.
PauseMenu* buildPausePanel(engine::Engine& engine, const Settings& look);

} // namespace content
