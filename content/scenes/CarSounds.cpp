#include "content/scenes/CarSounds.h"

#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace content {
namespace {

// Fuel glugging out of a jerry can: bursts of filtered noise, one bubble after another with its
// own pitch, each fading in and out so the one-second loop has no seam.
engine::ClipRef pourLoop() {
    constexpr int kRate = engine::AudioClip::kFrequency;
    constexpr int kBubbles = 11;
    const int per = kRate / kBubbles;
    std::vector<float> out(static_cast<std::size_t>(per * kBubbles));
    std::uint32_t seed = 0x5eedu;
    auto rnd = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    float y1 = 0.0f, y2 = 0.0f;
    for (int b = 0; b < kBubbles; ++b) {
        const float freq = 260.0f + 420.0f * rnd(), rise = 1.0f + 0.6f * rnd();
        for (int i = 0; i < per; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(per);
            // The bubble's pitch rises as it leaves the spout.
            const float f = freq * (1.0f + (rise - 1.0f) * t);
            const float r = 0.995f, a1 = 2.0f * r * std::cos(6.2831853f * f / kRate), a2 = -r * r;
            const float x = rnd() * 2.0f - 1.0f;
            const float y = 0.02f * x + a1 * y1 + a2 * y2;
            y2 = y1;
            y1 = y;
            const float env = std::pow(std::sin(3.14159265f * t), 2.0f);
            out[static_cast<std::size_t>(b * per + i)] = y * env * 2.2f + x * env * 0.04f;
        }
    }
    float peak = 1e-6f;
    for (float v : out) peak = std::max(peak, std::abs(v));
    for (float& v : out) v *= 0.6f / peak;
    return engine::AudioClip::fromFloat("pour", out);
}

} // namespace

const CarSounds& carSounds() {
    static const CarSounds sounds{
        engine::ClipSynth::creak(0.9f, 0.5f, 4),
        engine::ClipSynth::creak(0.6f, 0.35f, 7),
        engine::ClipSynth::thud(0.8f, 2),
        engine::ClipSynth::clank(0.7f, 3),
        engine::ClipSynth::clank(0.55f, 9),
        engine::ClipSynth::engineHum(28.0f, 1.0f, 0.6f),
        pourLoop(),
    };
    return sounds;
}

} // namespace content
