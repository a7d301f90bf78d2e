#pragma once
// The spine of a play-through: walking and driving modes, the endless road's relocation and
// the odometer.
#include "engine/core/Component.h"

#include <functional>
#include <glm/vec2.hpp>

namespace engine {
class GameObject;
class Transform;
} // namespace engine
namespace platform {
class VehicleController;
class VehicleCamera;
class Odometer;
} // namespace platform
namespace Grabbex {
class DraggableRigidbodyController;
}

class GameModeManager : public engine::Component {
public:
    static GameModeManager* instance;

    // The subsystems the modes switch between, each read as null once destroyed.
    engine::Weak<Grabbex::DraggableRigidbodyController> dragController;
    engine::Weak<platform::VehicleCamera> vehicleCamera;
    engine::Weak<engine::GameObject> player;
    engine::Weak<engine::GameObject> player_controller;
    engine::Weak<platform::VehicleController> myCar; // the car driven, null on foot
    engine::Transform* endEndlees = nullptr;
    engine::Transform* startEndlees = nullptr;
    float distEndlees = 0.0f;
    engine::Weak<platform::Odometer> odometr;
    glm::vec2 lasPos{0.0f};
    // Told of every relocation, with the shift along x (the road's dressing follows it).
    std::function<void(float)> relocated;

    void SeatCar(platform::VehicleController* car);
    void ExitCar();
    // Also shows the one-time warning after the first exit.
    void ExitCar(platform::VehicleController* car);

protected:
    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onDestroy() override;

private:
    void SkipLocation(float distTeleport, bool playerCheck);
    void relocateWalking();
    void driveHud();
};
