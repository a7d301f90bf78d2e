#pragma once
// Roadside props that the player climbs or crouches under: a water tower with a ladder up to its
// deck, and a fallen billboard resting low on its posts.
#include <glm/vec3.hpp>

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace content {

// Height of the water tower's deck above its base.
constexpr float kTowerDeckHeight = 5.0f;
// Height of the billboard's lower edge above its base: a standing player does not fit under it,
// a crouching one does, with room for the character controller's step lift.
constexpr float kBillboardClearance = 1.5f;

// A ladder standing on foot, height tall, its climbing side along the ladder's local x axis
// (yawDegrees turns it); the player stands 0.25 units out on that side and faces back along it.
engine::GameObject* buildLadder(engine::Engine& engine, glm::vec3 foot, float yawDegrees, float height);

// The tower centred on base; its ladder is on the tower's +x side (turned by yawDegrees) and
// is climbed facing -x.
engine::GameObject* buildWaterTower(engine::Engine& engine, glm::vec3 base, float yawDegrees);

// The billboard centred on base, its board across the tower's local x, the passage under it
// along local z.
engine::GameObject* buildLowBillboard(engine::Engine& engine, glm::vec3 base, float yawDegrees);

} // namespace content
