#pragma once
// Things to handle near the start: loose crates, a jerrycan and a tyre on the verge, and a
// roadside kiosk in every tile of the road whose hinged door and cash drawer lock themselves
// when shut.
#include <glm/vec3.hpp>

namespace engine {
class Engine;
}

namespace content {

// Where each tile's kiosk stands (x relative to the tile's centre), facing the road.
constexpr glm::vec3 kKioskSpot{9.0f, 0.0f, -11.0f};

void buildHandlingProps(engine::Engine& engine);

} // namespace content
