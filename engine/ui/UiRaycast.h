#pragma once
// Finds the element a pointer hits.
#include <glm/glm.hpp>

namespace engine {

class Engine;
class GameObject;

// The top-most element under the screen point with an enabled graphic that is a raycast
// target, outside any widget group that lets pointers through and inside its clipping masks.
GameObject* raycastUi(Engine& engine, glm::vec2 screenPoint);

} // namespace engine
