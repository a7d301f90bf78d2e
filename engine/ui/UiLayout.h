#pragma once
// Brings the UI's layout up to date: canvases fitted to the screen size, layout groups
// arranged, scroll views kept in range. The event system and the UI drawing call it first.
namespace engine {

class Engine;

void updateUiLayout(Engine& engine);

} // namespace engine
