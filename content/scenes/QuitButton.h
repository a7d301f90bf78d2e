#pragma once
// The menu's Quit button, on desktop builds only (phones leave a game by their own means).
#include "content/scenes/UiKit.h"

namespace engine {
class GameObject;
}

namespace content {

// Returns the button's object, or nullptr on a build without one.
engine::GameObject* buildQuitButton(engine::GameObject* parent, const ui::Place& place);

} // namespace content
