#include "content/scenes/Ambience.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Engine.h"

namespace content {

void buildAmbience(engine::Engine& e) {
    static const engine::ClipRef wind = engine::ClipSynth::wind();
    auto* source = e.createObject("Wind")->addComponent<engine::AudioSource>();
    source->clip = wind;
    source->loop = true;
    source->volume = 0.45f; // under the car work and the engine, which stay the sounds to listen for
    source->spatialBlend = 0.0f;
}

} // namespace content
