#pragma once
// The endless road world: road, ground, props and their colliders, laid out in tiles that repeat
// exactly every distEndlees metres along x, and the two relocation markers.
#include "content/art/RoadsideLayout.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace content {

// A ladder of the world. Its object carries the rails' renderer (whose bounds give the climb's
// bottom and top); the scene adds the trigger and the ladder component to it.
struct LadderSpot {
    engine::GameObject* object = nullptr;
    glm::vec3 foot{0.0f};     // world position of the ladder's origin, on the ground
    float yawDegrees = 0.0f;  // world yaw; the ladder's local +x points to the side climbed from
    float height = 0.0f;      // of the rails, from the ground
    // The trigger box in the ladder's local space: the climber's side, the whole height.
    glm::vec3 triggerCenter{0.0f};
    glm::vec3 triggerSize{0.0f};
};

class RoadDressing;

struct RoadsideWorld {
    engine::GameObject* root = nullptr;          // "Roadside": everything below is static
    engine::GameObject* startEndlees = nullptr;  // at x = layout.startX
    engine::GameObject* endEndlees = nullptr;    // at x = layout.endX
    std::vector<LadderSpot> ladders;             // one water tower ladder per tile, by rising x
    std::vector<engine::GameObject*> crouchObstacles; // one raised pipe per tile, by rising x
    RoadDressing* dressing = nullptr;                // on the root: what varies from stretch to stretch
};

// Builds the world in one build scope. Colliders are static boxes (and triangle meshes for the
// dunes) on the Default layer; they take effect when a physics world runs.
RoadsideWorld buildRoadside(engine::Engine& engine, const RoadsideLayout& layout = {});

// Where the tile-local features stand (x relative to each tile's centre), for scenes and tests.
constexpr float kTowerU = 28.0f, kTowerZ = 22.0f;
constexpr float kPipeU = -35.0f, kPipeZ = -15.0f, kPipeLength = 46.0f;

} // namespace content
