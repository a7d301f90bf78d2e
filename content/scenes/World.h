#pragma once
// The endless road of the game scene and where things start on it.
#include <cstdint>
#include <glm/vec3.hpp>

namespace engine {
class Engine;
class Transform;
} // namespace engine

namespace content {

class RoadDressing;

struct World {
    engine::Transform* startMarker = nullptr;
    engine::Transform* endMarker = nullptr;
    float shift = 0.0f;             // distEndlees: the road repeats every `shift` metres along x
    glm::vec3 playerStart{0.0f};    // feet
    float playerYaw = 90.0f;        // facing +x, down the road
    glm::vec3 firstCarSpot{0.0f};
    float firstCarYaw = 90.0f;
    RoadDressing* dressing = nullptr; // redrawn at each relocation
};

// Sky, sun, road, terrain, props and the climbable tower: the features repeat, the dressing of
// each stretch is drawn from dressingSeed.
World buildWorld(engine::Engine& engine, std::uint64_t dressingSeed);

} // namespace content
