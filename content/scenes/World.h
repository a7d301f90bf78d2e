#pragma once
// The endless road of the game scene and where things start on it.
#include <glm/vec3.hpp>

namespace engine {
class Engine;
class Transform;
} // namespace engine

namespace content {

struct World {
    engine::Transform* startMarker = nullptr;
    engine::Transform* endMarker = nullptr;
    float shift = 0.0f;             // distEndlees: the road repeats every `shift` metres along x
    glm::vec3 playerStart{0.0f};    // feet
    float playerYaw = 90.0f;        // facing +x, down the road
    glm::vec3 firstCarSpot{0.0f};
    float firstCarYaw = 90.0f;
};

// Sky, sun, road, terrain, props, the climbable tower and the low billboard, all repeating.
World buildWorld(engine::Engine& engine);

} // namespace content
