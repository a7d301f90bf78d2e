#pragma once
// The player's hands in the game scene: the hand under the walking camera, the drag
// controller's sounds, the aim cursor at the view centre and the look of the grab, interact and
// eat buttons.
namespace engine {
class Engine;
}
namespace Grabbex {
class DraggableRigidbodyController;
}

namespace content {

struct Hud;
struct PlayerRig;

void buildHandling(engine::Engine& engine, Grabbex::DraggableRigidbodyController& controller, const Hud& hud,
                   const PlayerRig& rig);

} // namespace content
