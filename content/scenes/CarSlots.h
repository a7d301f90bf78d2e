#pragma once
// The slots of an old car, placed on its own body: the front doors, the hood and the trunk lid
// (or tailgate) on their hinges, each pulled off with the grab command; the driver's seat at
// the driver's window; the engine bay, the four wheel hubs and the fuel filler, which take an
// engine, a wheel and a jerry can carried into them.
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace content {

struct CarModel;

// Slot object names, for scenes and tests.
inline const char* const kSeatSlot = "Seat";
inline const char* const kEngineBaySlot = "EngineBay";
inline const char* const kFuelFillerSlot = "FuelFiller";

// Gives a dressed car (dressOldCar without wheels) its body colliders, its slots, the wheels of
// its model on every hub but the model's bare ones, its engine sound and its save's list of
// body parts (SaveCarParam.savedObjects: driver's door, passenger's door, hood, trunk lid or
// tailgate).
void fitCarSlots(engine::GameObject* car, const CarModel& model);

} // namespace content
