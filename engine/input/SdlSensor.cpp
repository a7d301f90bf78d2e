#include "engine/input/SdlSensor.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"

#include <SDL.h>

namespace engine {

SdlSensor::SdlSensor(Input& input) : input_(input) {
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
    for (int i = 0; i < SDL_NumSensors() && !sensor_; ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) sensor_ = SDL_SensorOpen(i);
    input_.setAccelerometerAvailable(sensor_ != nullptr);
    if (sensor_) Log::info({"Accelerometer: ", SDL_SensorGetName(sensor_)});
}

SdlSensor::~SdlSensor() {
    if (sensor_) SDL_SensorClose(sensor_);
    input_.setAccelerometerAvailable(false);
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

void SdlSensor::pump() {
    float v[3] = {0.0f, 0.0f, 0.0f};
    if (!sensor_ || SDL_SensorGetData(sensor_, v, 3) != 0) return;
    // Only a new reading is an event (a recording holds one a frame at most, and none at rest).
    const glm::vec3 reading(v[0], v[1], v[2]);
    if (reading != last_) input_.accelerometer(reading);
    last_ = reading;
}

} // namespace engine
