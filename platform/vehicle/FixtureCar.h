#pragma once
// A plain car for tests and sandboxes: a 1100 kg body with a low centre of mass, the vehicle
// controller (no engine fitted, empty tank), four wheel hubs "WheelFL", "WheelFR", "WheelRL",
// "WheelRR" and a "SeatAnchor", all on the car-body layer. No visuals. Its origin sits about
// 0.15 m above the ground when it stands on its wheels.
#include "engine/core/Template.h"

namespace platform {

engine::Template fixtureCarTemplate();

} // namespace platform
