/*
 * Calibrates the tilt once for each drive, then turns every reading into the shared value
 * VehicleInput::tilt.
 */
#include "game/car/TiltSteering.h"

#include "engine/input/Input.h"
#include "game/flow/GameModeManager.h"
#include "game/persistence/StoredValues.h"
#include "platform/vehicle/VehicleInput.h"

void TiltSteering::update() {
    const GameModeManager* gm = GameModeManager::instance;
    const platform::VehicleController* car = gm ? gm->myCar.get() : nullptr;
    // The setting and the sensitivity are read only here, so a change made during a drive waits
    // for the next one.
    if (car != car_) {
        // Driving starts (or ends): the angle is taken afresh from the first reading.
        car_ = car;
        axis_ = {};
        on_ = car && engine::Input::hasAccelerometer() && StoredValues::tiltSteering();
        sensitivity_ = StoredValues::tiltSensitivity();
    }
    if (!on_) {
        platform::VehicleInput::tilt = 0.0f;
        return;
    }
    const glm::vec3 reading = engine::Input::acceleration();
    if (!axis_.calibrated()) axis_.calibrate(reading);
    platform::VehicleInput::tilt = axis_.steer(reading, sensitivity_);
}

void TiltSteering::onDisable() {
    platform::VehicleInput::tilt = 0.0f;
    // With the car forgotten, the next update that finds one calibrates again.
    car_ = nullptr;
}
