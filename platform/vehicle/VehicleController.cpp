#include "platform/vehicle/VehicleController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "platform/vehicle/VehicleInput.h"
#include "platform/vehicle/WheelCollider.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {
namespace {

constexpr float kIdleRpm = 800.0f;
constexpr float kRedline = 6000.0f;
constexpr float kShiftUp = 5000.0f;
constexpr float kShiftDown = 2200.0f;
constexpr std::array<float, 4> kGears{3.4f, 2.0f, 1.35f, 1.0f};
constexpr float kReverse = 3.2f;
constexpr float kFinalDrive = 4.0f;
constexpr float kReverseTopSpeed = 25.0f; // km/h
constexpr float kIdleLoad = 0.1f;
constexpr float kEngineBrake = 60.0f;     // N m per driven wheel with the pedal up
constexpr float kAntiRoll = 20000.0f;     // N per metre of compression difference
constexpr float kAirDrag = 0.45f;         // N per (m/s)^2
constexpr float kSteerRate = 2.5f;        // full lock in 0.4 s
constexpr float kCorneringGrip = 0.8f;    // share of the tyres' grip that full lock asks for

// Share of the peak torque the engine gives at a share of the redline: an old engine with a
// broad, flat curve.
float torqueCurve(float rpm) {
    float x = std::clamp(rpm / kRedline, 0.0f, 1.0f);
    return 0.55f + 0.45f * std::sin(3.14159265f * x);
}

} // namespace

void VehicleController::registerLayer() { engine::Layers::registerLayer(kLayer, "Vehicle"); }

void VehicleController::awake() {
    registerLayer();
    body_ = gameObject().getComponent<engine::Rigidbody>();
    refreshWheels();
}

void VehicleController::start() {
    if (!body_) body_ = gameObject().getComponent<engine::Rigidbody>();
    if (wheels_.empty()) refreshWheels();
}

void VehicleController::refreshWheels() {
    wheels_ = gameObject().getComponentsInChildren<WheelCollider>(true);
    // Where each hub sits on the car does not change: front or rear, left or right, wheelbase.
    placement_.clear();
    float front = -1e9f, rear = 1e9f;
    for (WheelCollider* w : wheels_) {
        glm::vec3 p = transform().inverseTransformPoint(w->transform().position());
        placement_.push_back({p.z > 0.0f, p.x < 0.0f});
        front = std::max(front, p.z);
        rear = std::min(rear, p.z);
    }
    wheelbase_ = wheels_.size() > 1 ? front - rear : 0.0f;
}

engine::Transform& VehicleController::seatAnchor() const {
    engine::Transform* seat = transform().find("SeatAnchor");
    return seat ? *seat : transform();
}


float VehicleController::forwardSpeed() const {
    return body_ ? glm::dot(body_->velocity(), transform().forward()) : 0.0f;
}

void VehicleController::startOrStopEngine() {
    if (running_) {
        stopEngine();
        return;
    }
    // No engine fitted, or an empty tank: the starter turns and nothing happens.
    if (maxEngineTorque <= 0.0f || fuelLevel <= 0.0f) return;
    running_ = true;
    rpm_ = kIdleRpm;
    gear_ = 1;
}

void VehicleController::stopEngine() {
    running_ = false;
    throttle_ = 0.0f;
}

VehicleController::Controls VehicleController::readControls() const {
    using engine::Input;
    using engine::Gamepad;
    using engine::PadAxis;
    // The pad: the right trigger is the throttle, the left the brake, the left stick steers and
    // A holds the handbrake; nothing while a panel has it.
    const bool pad = !Gamepad::heldByUi();
    const float padPedals = pad ? Gamepad::axis(PadAxis::RightTrigger) - Gamepad::axis(PadAxis::LeftTrigger) : 0.0f;
    Controls c;
    c.drive = std::clamp(Input::getAxis("Vertical") + (VehicleInput::throttle ? 1.0f : 0.0f) -
                             (VehicleInput::brake ? 1.0f : 0.0f) + padPedals,
                         -1.0f, 1.0f);
    c.steer = std::clamp(Input::getAxis("Horizontal") + (VehicleInput::steerRight ? 1.0f : 0.0f) -
                             (VehicleInput::steerLeft ? 1.0f : 0.0f) + VehicleInput::tilt +
                             (pad ? Gamepad::leftStick().x : 0.0f),
                         -1.0f, 1.0f);
    c.handbrake = Input::getKey(engine::KeyCode::Space) || VehicleInput::handbrake ||
                  (pad && Gamepad::getButton(engine::PadButton::A));
    return c;
}

void VehicleController::runEngine(const Controls& c, float speed, float dt) {
    throttle_ = 0.0f;
    if (running_ && maxEngineTorque <= 0.0f) stopEngine();
    if (!running_) {
        rpm_ = engine::math::moveTowards(rpm_, 0.0f, 3000.0f * dt);
        return;
    }
    // Reverse is taken from a near standstill with the pedal back, and left the same way.
    if (c.drive < -0.05f && speed < 1.0f) gear_ = -1;
    else if (c.drive > 0.05f && gear_ < 0 && speed > -1.0f) gear_ = 1;
    float pedal = gear_ < 0 ? std::max(0.0f, -c.drive) : std::max(0.0f, c.drive);

    float wheelRpm = 0.0f;
    int driven = 0;
    for (std::size_t i = 0; i < wheels_.size(); ++i)
        if (!placement_[i].front) {
            wheelRpm += std::abs(wheels_[i]->rpm());
            ++driven;
        }
    if (driven > 0) wheelRpm /= static_cast<float>(driven);
    float ratio = (gear_ < 0 ? kReverse : kGears[static_cast<std::size_t>(gear_ - 1)]) * kFinalDrive;
    // The clutch slips at low speed, so the engine revs above what the wheels turn.
    float target = std::max(kIdleRpm + 1800.0f * pedal, wheelRpm * ratio);
    rpm_ = engine::math::moveTowards(rpm_, std::min(target, kRedline), 8000.0f * dt);
    if (gear_ > 0) {
        if (rpm_ > kShiftUp && gear_ < static_cast<int>(kGears.size())) ++gear_;
        else if (rpm_ < kShiftDown && gear_ > 1) --gear_;
    }
    throttle_ = gear_ < 0 ? -pedal : pedal;

    float burn = fuelConsumptionRate / 10.0f * std::max(kIdleLoad, pedal) * dt;
    fuelLevel = std::max(0.0f, fuelLevel - burn);
    if (fuelLevel <= 0.0f) stopEngine(); // the tank ran dry: the engine stalls
}

void VehicleController::fixedUpdate() {
    if (!body_) return;
    const float dt = engine::Time::deltaTime();
    if (dt <= 0.0f) return;
    Controls c = canControl ? readControls() : Controls{0.0f, 0.0f, false};
    float speed = forwardSpeed();
    runEngine(c, speed, dt);

    float torque = 0.0f;
    if (running_ && throttle_ != 0.0f) {
        float pedal = std::abs(throttle_);
        float ratio = (gear_ < 0 ? kReverse : kGears[static_cast<std::size_t>(gear_ - 1)]) * kFinalDrive;
        torque = maxEngineTorque * torqueCurve(rpm_) * pedal * ratio * (gear_ < 0 ? -1.0f : 1.0f);
        if (rpm_ >= kRedline) torque = 0.0f;
        // A governor holds the top speed.
        float kmh = std::abs(speed) * 3.6f;
        float limit = gear_ < 0 ? kReverseTopSpeed : topSpeed;
        torque *= std::clamp((limit - kmh) / (0.08f * limit), 0.0f, 1.0f);
    }
    float brake = 0.0f;
    if (c.drive < -0.05f && speed > 0.5f) brake = -c.drive * maxBrakeTorque;
    if (c.drive > 0.05f && speed < -0.5f) brake = c.drive * maxBrakeTorque;
    bool parked = !canControl;

    steer_ = engine::math::moveTowards(steer_, c.steer, kSteerRate * dt);
    // Full lock turns the car as tightly as the tyres can hold at this speed, so a held key
    // makes a wide, steady curve at speed instead of scrubbing the car to a stop.
    float lock = maxSteerAngle;
    if (wheelbase_ > 0.0f && std::abs(speed) > 0.1f)
        lock = std::min(lock, std::atan(wheelbase_ * kCorneringGrip * 9.81f / (speed * speed)) * engine::math::kRad2Deg);
    float steerAngle = steer_ * lock;

    int rear = 0;
    for (const Placement& p : placement_) rear += !p.front;
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        WheelCollider* w = wheels_[i];
        bool front = placement_[i].front;
        w->steerAngle = front ? steerAngle : 0.0f;
        w->motorTorque = front || rear == 0 ? 0.0f : torque / static_cast<float>(rear);
        float b = brake;
        if (parked) b = handbrakeTorque;
        else if (!front && c.handbrake) b += handbrakeTorque;
        else if (!front && running_ && torque == 0.0f && brake == 0.0f) b += kEngineBrake;
        w->brakeTorque = b;
    }

    // A car at rest with nobody driving stays asleep, unless a wheel was changed under it.
    if (body_->isSleeping()) {
        bool changed = std::any_of(wheels_.begin(), wheels_.end(), [](const WheelCollider* w) { return w->radiusChanged(); });
        if (torque == 0.0f && c.drive == 0.0f && c.steer == 0.0f && !changed) return;
        body_->wakeUp();
    }

    {
        engine::PhysicsWorld::QueryBatch batch; // the wheel rays see one sync
        for (WheelCollider* w : wheels_) w->updateSuspension(*body_);
    }
    // Anti-roll bars: the more compressed side of an axle is pushed up, the other down. With a
    // wheel off the ground the bar only moves that wheel, so it does nothing to the body.
    glm::vec3 up = transform().up();
    for (bool front : {true, false}) {
        WheelCollider* left = nullptr;
        WheelCollider* right = nullptr;
        for (std::size_t i = 0; i < wheels_.size(); ++i)
            if (placement_[i].front == front) (placement_[i].left ? left : right) = wheels_[i];
        if (!left || !right || !left->isGrounded() || !right->isGrounded()) continue;
        // The bar moves load from one wheel to the other; no wheel is pulled against the road.
        float f = std::clamp((left->compression() - right->compression()) * kAntiRoll, -left->load(), right->load());
        body_->addForceAtPosition(up * f, left->transform().position());
        body_->addForceAtPosition(-up * f, right->transform().position());
    }
    for (WheelCollider* w : wheels_) w->applyForces(*body_, dt);
    glm::vec3 v = body_->velocity();
    body_->addForce(-v * glm::length(v) * kAirDrag);
}

} // namespace platform
