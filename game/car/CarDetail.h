#pragma once
// A loose car part that fits a modification slot: an engine, a wheel or a fuel canister. What it
// gives the car when fitted is read by the slot (game/car/InterectableObjects).
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

// Kind of a loose car part, and of the part a modification slot accepts.
enum class DetailType { Nodetail = 0, Engine = 1, Wheel = 2, Other = 3, Fuel = 4 };

class CarDetail : public engine::Component {
public:
    engine::Weak<engine::Collider> detailCollider;
    engine::Weak<engine::Rigidbody> detailRB;
    DetailType detailType = DetailType::Nodetail;
    // Engine: the maximum engine torque (N m) and the fuel consumption rate it gives the car.
    int torque = 100;
    float FuelRashod = 0.11f;
    // Wheel: its radius in metres, in world scale.
    float wheelRadius = 0.33f;
};
