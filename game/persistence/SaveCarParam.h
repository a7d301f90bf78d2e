#pragma once
// A car's own save of its body parts and fuel, and the engine model's animation. The save and
// restore arrive with the car-save code; its name in the store and its list of slots are
// already read by the game-mode manager.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
}
namespace platform {
class VehicleController;
}
class InterectableObjects;

class SaveCarParam : public engine::Component {
public:
    std::string CarNameInPrefs;
    // The slots holding the car's detachable body parts, in a fixed order: the index is the
    // part's number in the store.
    std::vector<InterectableObjects*> savedObjects;
    // The engine model's animation: it plays at the engine speed / 1500 while the engine runs.
    engine::Weak<engine::Animator> engine;

protected:
    void start() override;
    void fixedUpdate() override;

private:
    engine::Weak<platform::VehicleController> car;
};
