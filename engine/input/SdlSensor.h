#pragma once
// The device's accelerometer through SDL's sensor API: opens the first one there is, tells
// Input that it exists, and puts its reading into Input once a frame (pump()). Without one
// (a desktop) Input says there is none and nothing is read.
#include <glm/vec3.hpp>

struct _SDL_Sensor;

namespace engine {

class Input;

class SdlSensor {
public:
    explicit SdlSensor(Input& input);
    ~SdlSensor();
    SdlSensor(const SdlSensor&) = delete;
    SdlSensor& operator=(const SdlSensor&) = delete;

    // Call after SDL's events were pumped (SdlInput::pump), once before each frame.
    void pump();

private:
    Input& input_;
    _SDL_Sensor* sensor_ = nullptr;
    glm::vec3 last_{0.0f};
};

} // namespace engine
