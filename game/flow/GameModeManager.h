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

    Grabbex::DraggableRigidbodyController* dragController = nullptr;
    platform::VehicleCamera* vehicleCamera = nullptr;
    engine::GameObject* player = nullptr;
    engine::GameObject* player_controller = nullptr;
    platform::VehicleController* myCar = nullptr;
    engine::Transform* endEndlees = nullptr;
    engine::Transform* startEndlees = nullptr;
    float distEndlees = 0.0f;
    platform::Odometer* odometr = nullptr;
    glm::vec2 lasPos{0.0f};
    // Told of every relocation, with the shift along x (the road's dressing follows it).
    std::function<void(float)> relocated;

    void SeatCar(platform::VehicleController* car);
    void ExitCar();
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
