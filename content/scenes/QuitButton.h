#pragma once
// The menu's Quit button, on desktop builds only (phones leave a game by their own means): at
// the bottom edge of the screen, centred between the menu's side panels.
namespace engine {
class GameObject;
}

namespace content {

// Returns the button's object, or nullptr on a build without one.
engine::GameObject* buildQuitButton(engine::GameObject* canvasRoot);

} // namespace content
