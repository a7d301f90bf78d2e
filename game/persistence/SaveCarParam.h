#pragma once
// A car's own save: where each of its detachable body parts is and how much fuel it holds,
// put back when the car is made again; the first car of a new world stripped and half fuelled;
// every car's engine dead at its start; the engine model's animation by the engine speed. The
// car's body parts go to the item spawner, which lays hidden ones out as loot.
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
    // The prefix of this car's part and fuel keys; GetItems sets it to the car's name.
    std::string CarNameInPrefs;
    // The slots holding the car's detachable body parts, in a fixed order: the index is the
    // part's number in the store.
    std::vector<InterectableObjects*> savedObjects;
    // The engine model's animation: it plays at the engine speed / 1500 while the engine runs.
    engine::Weak<engine::Animator> engine;

    // Kills the engine, hands the parts to the spawner, then at the end of the frame restores
    // the parts and fuel or sets up the first car of a new world.
    engine::Routine GetSaves();
    // Writes each part within the spawn radius of the player (others lose their key) and the
    // fuel level. It does not save the store: the world save writes it with everything else.
    void SaveCarItems();
    // Puts each part back from its key; a part without one is taken off and hidden.
    void GetSaveItems();
    // The first car of a new world: parts pushed 2 units out and taken off, tank at 55 %.
    void SetupFirstModel();
    // Leaves a part within 0.3 of the stored place fitted; otherwise takes it off and lays it
    // there. A malformed text hides the slot.
    void StringToSetTransform(InterectableObjects& item, const std::string& save, const std::string& key);
    // Content step, run when the car template is built: the car's name and its slots with a
    // body part, in hierarchy order (which fixes the part numbers of the keys).
    void GetItems();
    void DelCar() {}
    // Its parts and fuel are restored, or set up as a new world's first car: a save may take it.
    bool SetUp() const { return setUp_; }

protected:
    void start() override;
    void fixedUpdate() override;

private:
    engine::Weak<platform::VehicleController> car;
    bool setUp_ = false;
};
