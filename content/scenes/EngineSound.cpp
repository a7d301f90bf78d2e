/*
 * Drives a looping source from the car's engine state and revolutions, frame by frame.
 */
#include "content/scenes/EngineSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "platform/vehicle/VehicleController.h"

#include <algorithm>

namespace content {

void EngineSound::start() { car_ = gameObject().getComponent<platform::VehicleController>(); }

void EngineSound::update() {
    platform::VehicleController* car = car_.get();
    engine::AudioSource* s = source.get();
    if (!car || !s) return;
    if (!car->engineRunning()) {
        if (s->isPlaying()) s->stop();
        return;
    }
    // 5200 is the span from 800 to 6000 rpm: 3400 rpm gives t = 0.5, so pitch 1.5 with the default
    // pitches and volume 0.775.
    const float t = std::clamp((car->engineRPM() - 800.0f) / 5200.0f, 0.0f, 1.0f);
    s->pitch = idlePitch + (redlinePitch - idlePitch) * t;
    s->volume = 0.55f + 0.45f * t;
    if (!s->isPlaying()) s->play();
}

} // namespace content
