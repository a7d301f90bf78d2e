#pragma once
// Sounds generated in code, so content needs no sound files: plain tones and noise, a seamless
// engine hum loop (its pitch follows the engine speed), and one-shots for doors and parts.
// Every generator is deterministic: the same arguments give the same samples.
#include "engine/audio/AudioClip.h"

#include <cstdint>

namespace engine {

class ClipSynth {
public:
    // A sine with 5 ms fades at both ends so it starts and stops without a click.
    static ClipRef tone(float frequency, float seconds, float amplitude = 0.5f);
    // White noise with the same fades.
    static ClipRef noise(float seconds, float amplitude = 0.3f, std::uint32_t seed = 1);
    // A loop of a running engine at idle, firing at about firingHz; it wraps without a seam. Play it
    // looping and raise the pitch with the engine speed.
    static ClipRef engineHum(float firingHz = 30.0f, float seconds = 1.0f, float amplitude = 0.6f);
    // A heavy dull hit: a body panel dropped, a door slammed shut.
    static ClipRef thud(float amplitude = 0.8f, std::uint32_t seed = 2);
    // A metallic hit: a part knocked against the car, a latch.
    static ClipRef clank(float amplitude = 0.7f, std::uint32_t seed = 3);
    // A hinge creaking as a door swings.
    static ClipRef creak(float seconds = 0.9f, float amplitude = 0.6f, std::uint32_t seed = 4);
    // Air rushing past something swung or thrown: band-limited noise that swells and dies away.
    static ClipRef whoosh(float seconds = 0.35f, float amplitude = 0.5f, std::uint32_t seed = 5);
    // A footfall on sand: a soft low thump under a short gritty crunch.
    static ClipRef footstep(float amplitude = 0.5f, std::uint32_t seed = 8);
    // Desert wind: a low rush and an airy whistle that rise and fall in gusts; it wraps without a
    // seam. Play it looping, quietly, under everything else.
    static ClipRef wind(float seconds = 8.0f, float amplitude = 0.5f, std::uint32_t seed = 6);
};

} // namespace engine
