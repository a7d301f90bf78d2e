#pragma once
// The engine's hum on a car: a looping clip that plays while the engine runs, its pitch and
// loudness rising with the revolutions.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace engine {
class AudioSource;
}
namespace platform {
class VehicleController;
}

namespace content {

class EngineSound : public engine::Component {
public:
    // A looping source on the car; its clip is the hum.
    engine::Weak<engine::AudioSource> source;
    // Pitch at idle (800 rpm) and at the redline (6000 rpm); linear between.
    float idlePitch = 0.8f;
    float redlinePitch = 2.2f;

protected:
    void start() override;
    void update() override;

private:
    engine::Weak<platform::VehicleController> car_;
};

} // namespace content
