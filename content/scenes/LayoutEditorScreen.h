#pragma once
// The touch layout editor's screen, opened from the menu's settings: over the road, each mode's
// controls where the player's layout has them (game/layout/LayoutEditor moves them), the fixed
// parts of the HUD they keep clear of, and at the top centre, where the banner and the notices
// go in the game, the mode tabs, Reset, the screen shape and Done.
namespace engine {
class Engine;
class GameObject;
} // namespace engine
class LayoutEditor;

namespace content {

// Built hidden; `hidden` (the menu's canvas) is hidden while it shows.
LayoutEditor* buildLayoutEditor(engine::Engine& engine, engine::GameObject* hidden);

} // namespace content
