#include "engine/anim/ClipLibrary.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kTwoPi = 6.28318530717958647692f;

// offset + amplitude sin(2 pi cycles t / length + phase) over [0, length], as Hermite keys with
// the exact slopes: eight keys a cycle keep it within a fraction of a percent of the sine.
AnimationCurve wave(float length, int cycles, float amplitude, float phase, float offset = 0.0f) {
    AnimationCurve c;
    int keys = 8 * cycles;
    float w = kTwoPi * static_cast<float>(cycles) / length;
    for (int i = 0; i <= keys; ++i) {
        float t = length * static_cast<float>(i) / static_cast<float>(keys);
        float slope = amplitude * w * std::cos(w * t + phase);
        c.addKey(Keyframe{t, offset + amplitude * std::sin(w * t + phase), slope, slope});
    }
    return c;
}

// 0 at both ends, peak at peakAt, flat tangents: a smooth there-and-back.
AnimationCurve swell(float length, float peakAt, float peak) {
    return AnimationCurve{{0.0f, 0.0f, 0.0f, 0.0f}, {peakAt, peak, 0.0f, 0.0f}, {length, 0.0f, 0.0f, 0.0f}};
}
} // namespace

std::shared_ptr<AnimationClip> ClipLibrary::bob(std::string name, float cycleSeconds, float height, float sway,
                                                float rollDegrees, std::string path) {
    auto clip = std::make_shared<AnimationClip>();
    float L = std::max(0.01f, cycleSeconds);
    clip->name = std::move(name);
    clip->length = L;
    clip->loop = true;
    // Starts at rest: the cosine term begins at the top of each step.
    clip->add(path, AnimProperty::PositionY, wave(L, 2, 0.5f * height, kTwoPi / 4.0f, -0.5f * height));
    clip->add(path, AnimProperty::PositionX, wave(L, 1, sway, 0.0f));
    clip->add(path, AnimProperty::RotationZ, wave(L, 1, -rollDegrees, 0.0f));
    return clip;
}

std::shared_ptr<AnimationClip> ClipLibrary::dip(std::string name, float seconds, float depth, float pitchDegrees,
                                                std::string path) {
    auto clip = std::make_shared<AnimationClip>();
    float L = std::max(0.01f, seconds);
    clip->name = std::move(name);
    clip->length = L;
    clip->loop = false;
    clip->add(path, AnimProperty::PositionY, swell(L, 0.3f * L, -depth));
    clip->add(path, AnimProperty::RotationX, swell(L, 0.35f * L, pitchDegrees));
    return clip;
}

std::shared_ptr<AnimationClip> ClipLibrary::shake(std::string name, float cycleSeconds, float amplitude,
                                                  float angleDegrees, std::string path) {
    auto clip = std::make_shared<AnimationClip>();
    float L = std::max(0.01f, cycleSeconds);
    clip->name = std::move(name);
    clip->length = L;
    clip->loop = true;
    clip->add(path, AnimProperty::PositionY, wave(L, 5, amplitude, 0.0f));
    clip->add(path, AnimProperty::PositionX, wave(L, 3, 0.6f * amplitude, 1.1f));
    clip->add(path, AnimProperty::PositionZ, wave(L, 7, 0.4f * amplitude, 2.3f));
    clip->add(path, AnimProperty::RotationZ, wave(L, 4, angleDegrees, 0.5f));
    return clip;
}

} // namespace engine
