#pragma once
// The car: engine, fuel, gearbox and driver input on the car's root object, driving the wheel
// colliders of its hubs. Front wheels steer, rear wheels drive. While canControl is set it reads
// the keyboard (Vertical and Horizontal axes, Space for the handbrake), VehicleInput and the pad
// (triggers, left stick, A for the handbrake); without a driver the car stands on its parking brake.
#include "engine/core/Component.h"

#include <vector>

namespace engine {
class Rigidbody;
class Transform;
}

namespace platform {

class WheelCollider;

class VehicleController : public engine::Component {
public:
    // The car-body layer.
    static constexpr int kLayer = 8;
    static void registerLayer();

    bool canControl = false;
    float fuelLevel = 0.0f;           // litres
    float fuelCapacity = 50.0f;       // litres
    // Litres burned per ten seconds at full load; load is at least the idle share while running.
    float fuelConsumptionRate = 0.11f;
    float maxEngineTorque = 0.0f;     // N m at the crankshaft; 0 means no engine
    float maxBrakeTorque = 750.0f;   // N m per wheel
    float handbrakeTorque = 2500.0f;  // N m per rear wheel
    float maxSteerAngle = 32.0f;      // degrees, at a standstill
    float topSpeed = 100.0f;          // km/h

    bool engineRunning() const { return running_; }
    float engineRPM() const { return rpm_; }
    int gear() const { return gear_; } // -1 reverse, 1 and up forward
    // Forward speed in metres per second (negative when rolling back).
    float forwardSpeed() const;

    // Starts a stopped engine (needs torque and fuel) or stops a running one.
    void startOrStopEngine();
    void stopEngine();

    const std::vector<WheelCollider*>& wheels() const { return wheels_; }
    // Looks the wheels up again (after hubs were added or removed).
    void refreshWheels();
    // The driver's eye point ("SeatAnchor" child), or the car itself.
    engine::Transform& seatAnchor() const;

protected:
    void awake() override;
    void start() override;
    void fixedUpdate() override;

private:
    struct Controls {
        float drive = 0.0f; // -1 to 1 from the pedals
        float steer = 0.0f; // -1 to 1
        bool handbrake = false;
    };
    Controls readControls() const;
    void runEngine(const Controls& c, float speed, float dt);

    engine::Rigidbody* body_ = nullptr;
    struct Placement {
        bool front, left;
    };
    std::vector<WheelCollider*> wheels_;
    std::vector<Placement> placement_; // per wheel, in the order of wheels_
    float wheelbase_ = 0.0f;
    bool running_ = false;
    float rpm_ = 0.0f;
    int gear_ = 1;
    float steer_ = 0.0f;       // smoothed steering, -1 to 1
    float throttle_ = 0.0f;    // this step's engine load, -1 to 1
};

} // namespace platform
