#pragma once
// The sounds of the cars and their parts, made once in code: hinges creaking, panels shutting,
// parts clanking on and off, the engine's hum and fuel gurgling from a can.
#include "engine/audio/AudioClip.h"

namespace content {

struct CarSounds {
    engine::ClipRef creak;    // a door swinging
    engine::ClipRef lidCreak; // a hood or trunk lid swinging
    engine::ClipRef shut;     // a panel swung shut
    engine::ClipRef fit;      // a part snapped into place
    engine::ClipRef remove;   // a part taken off
    engine::ClipRef hum;      // the engine at idle, a loop
    engine::ClipRef pour;     // fuel flowing from a can, a loop
};

const CarSounds& carSounds();

} // namespace content
