#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {
constexpr float kRate = static_cast<float>(AudioClip::kFrequency);
constexpr float kTwoPi = 6.28318530717958647692f;

// A private generator, so that sound generation never moves the game's random sequence.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(0x9E3779B97F4A7C15ull ^ (seed + 1)) {}
    // Uniform in [-1, 1].
    float next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        std::uint64_t v = state_ * 0x2545F4914F6CDD1Dull;
        return static_cast<float>(v >> 40) / static_cast<float>(1u << 23) - 1.0f;
    }

private:
    std::uint64_t state_;
};

// Two-pole resonator: rings at a frequency with a bandwidth in Hz.
class Resonator {
public:
    Resonator(float frequency, float bandwidth) {
        float r = std::exp(-3.14159265f * bandwidth / kRate);
        a1_ = 2.0f * r * std::cos(kTwoPi * frequency / kRate);
        a2_ = -r * r;
        gain_ = 1.0f - r;
    }
    float process(float x) {
        float y = gain_ * x + a1_ * y1_ + a2_ * y2_;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    float a1_, a2_, gain_, y1_ = 0.0f, y2_ = 0.0f;
};

std::size_t frames(float seconds) { return static_cast<std::size_t>(std::lround(std::max(0.0f, seconds) * kRate)); }

void fadeEnds(std::vector<float>& s, float seconds) {
    std::size_t n = std::min(frames(seconds), s.size() / 2);
    for (std::size_t i = 0; i < n; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

// Scales the peak to amplitude.
void normalise(std::vector<float>& s, float amplitude) {
    float peak = 0.0f;
    for (float v : s) peak = std::max(peak, std::abs(v));
    if (peak <= 0.0f) return;
    float g = std::clamp(amplitude, 0.0f, 1.0f) / peak;
    for (float& v : s) v *= g;
}

ClipRef make(const char* name, const std::vector<float>& s) { return AudioClip::fromFloat(name, s); }
} // namespace

ClipRef ClipSynth::tone(float frequency, float seconds, float amplitude) {
    std::vector<float> s(frames(seconds));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * std::sin(kTwoPi * frequency * static_cast<float>(i) / kRate);
    fadeEnds(s, 0.005f);
    return make("tone", s);
}

ClipRef ClipSynth::noise(float seconds, float amplitude, std::uint32_t seed) {
    Noise rng(seed);
    std::vector<float> s(frames(seconds));
    for (float& v : s) v = amplitude * rng.next();
    fadeEnds(s, 0.005f);
    return make("noise", s);
}

ClipRef ClipSynth::engineHum(float firingHz, float seconds, float amplitude) {
    std::size_t n = std::max<std::size_t>(frames(seconds), 1);
    double length = static_cast<double>(n) / kRate;
    // Whole cycles of half the firing rate fit the loop, so every partial wraps seamlessly.
    double cycles = std::max(1.0, std::round(firingHz * length / 2.0));
    double half = cycles / length, f0 = 2.0 * half;
    struct Partial {
        double mult;
        float gain, phase;
    };
    // Strong upper harmonics keep the hum audible on a phone speaker, which drops everything below
    // about 200 Hz.
    const Partial partials[] = {{0.5, 0.2f, 0.0f},  {1.0, 0.7f, 0.3f},  {1.5, 0.2f, 2.2f},  {2.0, 0.6f, 1.3f},
                                {3.0, 0.45f, 0.4f}, {4.0, 0.4f, 2.1f},  {5.0, 0.25f, 1.7f}, {6.0, 0.3f, 0.9f},
                                {8.0, 0.2f, 2.6f},  {10.0, 0.12f, 0.2f}, {12.0, 0.1f, 1.1f}};
    // Rumble: low-passed noise, generated past the loop end and crossfaded into its start.
    std::size_t fade = std::min<std::size_t>(frames(0.03f), n);
    Noise rng(7);
    std::vector<float> rumble(n + fade);
    float lp = 0.0f;
    for (float& v : rumble) {
        lp += 0.12f * (rng.next() - lp);
        v = lp;
    }
    for (std::size_t i = 0; i < fade; ++i) {
        float k = static_cast<float>(i) / static_cast<float>(fade);
        rumble[i] = rumble[n + i] * (1.0f - k) + rumble[i] * k;
    }
    std::vector<float> s(n);
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        float tone = 0.0f;
        for (const Partial& p : partials)
            tone += p.gain * static_cast<float>(std::sin(kTwoPi * p.mult * f0 * t + p.phase));
        // Each firing gives a short swell; uneven cylinders make every other one weaker.
        double ph = std::fmod(t * half, 1.0);
        float pulse = static_cast<float>(std::exp(-8.0 * std::fmod(ph * 2.0, 1.0))) * (ph < 0.5 ? 1.0f : 0.8f);
        float v = tone * (0.7f + 0.3f * pulse) + 2.5f * rumble[i] * (0.4f + 0.6f * pulse);
        s[i] = std::tanh(0.6f * v);
    }
    normalise(s, amplitude);
    return make("engine_hum", s);
}

ClipRef ClipSynth::thud(float amplitude, std::uint32_t seed) {
    Noise rng(seed);
    std::vector<float> s(frames(0.45f));
    double phase = 0.0;
    float lp = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // The body drops in pitch as the panel's ring dies away.
        float f = 55.0f + 110.0f * std::exp(-t / 0.04f);
        phase += f / kRate;
        float body = std::sin(kTwoPi * static_cast<float>(phase)) * std::exp(-t / 0.1f);
        lp += 0.25f * (rng.next() - lp);
        float knock = 6.0f * lp * std::exp(-t / 0.015f);
        float attack = std::min(1.0f, t / 0.001f);
        s[i] = std::tanh(1.5f * attack * (body + knock));
    }
    fadeEnds(s, 0.002f);
    normalise(s, amplitude);
    return make("thud", s);
}

ClipRef ClipSynth::clank(float amplitude, std::uint32_t seed) {
    Noise rng(seed);
    std::vector<float> s(frames(0.6f));
    // Modes of a struck metal bar, each doubled slightly off pitch so it beats like real metal.
    struct Mode {
        float freq, gain, decay;
    };
    const Mode modes[] = {{410.0f, 1.0f, 0.25f}, {1132.0f, 0.8f, 0.17f}, {2214.0f, 0.55f, 0.1f}, {3660.0f, 0.35f, 0.06f}};
    float prev = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float v = 0.0f;
        for (const Mode& m : modes) {
            float e = m.gain * std::exp(-t / m.decay);
            v += e * (std::sin(kTwoPi * m.freq * t) + 0.5f * std::sin(kTwoPi * m.freq * 1.013f * t + 1.0f));
        }
        // The strike itself: a short burst of bright (high-passed) noise.
        float n = rng.next();
        float click = (n - prev) * std::exp(-t / 0.004f);
        prev = n;
        s[i] = v + 1.5f * click;
    }
    fadeEnds(s, 0.002f);
    normalise(s, amplitude);
    return make("clank", s);
}

ClipRef ClipSynth::creak(float seconds, float amplitude, std::uint32_t seed) {
    Noise rng(seed);
    std::vector<float> s(frames(seconds));
    // Stick-slip: the hinge lets go in small jerks; each jerk rings two body resonances.
    Resonator low(780.0f, 90.0f), high(2150.0f, 160.0f);
    double nextJerk = 0.0;
    float duration = std::max(0.01f, seconds);
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float x = 0.0f;
        if (static_cast<double>(t) >= nextJerk) {
            float rate = 95.0f + 45.0f * std::sin(kTwoPi * 1.1f * t) + 25.0f * std::sin(kTwoPi * 2.9f * t + 1.0f);
            nextJerk += (1.0 + 0.15 * rng.next()) / std::max(20.0f, rate);
            x = 1.0f + 0.3f * rng.next();
        }
        float u = t / duration;
        float envelope = std::min(1.0f, u / 0.1f) * std::min(1.0f, (1.0f - u) / 0.2f) *
                         (0.75f + 0.25f * std::sin(kTwoPi * 2.3f * t));
        s[i] = envelope * (low.process(x) + 0.6f * high.process(x));
    }
    fadeEnds(s, 0.003f);
    normalise(s, amplitude);
    return make("creak", s);
}

ClipRef ClipSynth::whoosh(float seconds, float amplitude, std::uint32_t seed) {
    Noise rng(seed);
    std::vector<float> s(frames(seconds));
    float duration = std::max(0.01f, seconds);
    // The band sweeps up and back down as the object passes.
    Resonator low(420.0f, 300.0f), high(1300.0f, 700.0f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        float u = static_cast<float>(i) / kRate / duration;
        float swell = std::sin(3.14159265f * std::min(1.0f, u)) * std::exp(-1.5f * u);
        float n = rng.next();
        s[i] = swell * (low.process(n) + (0.3f + 0.7f * swell) * high.process(n));
    }
    fadeEnds(s, 0.005f);
    normalise(s, amplitude);
    return make("whoosh", s);
}

ClipRef ClipSynth::footstep(float amplitude, std::uint32_t seed) {
    Noise rng(seed);
    std::vector<float> s(frames(0.16f));
    Resonator grit(2400.0f + 900.0f * rng.next(), 1800.0f);
    float lp = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float x = rng.next();
        lp += 0.06f * (x - lp);
        // The heel lands, then the sand gives under the sole for a few tens of milliseconds.
        const float thump = 4.0f * lp * std::exp(-t / 0.025f);
        const float crunch = grit.process(x) * 6.0f * std::exp(-t / 0.04f) * (0.6f + 0.4f * std::abs(rng.next()));
        s[i] = std::min(1.0f, t / 0.004f) * (thump + crunch);
    }
    fadeEnds(s, 0.004f);
    normalise(s, amplitude);
    return make("footstep", s);
}

ClipRef ClipSynth::wind(float seconds, float amplitude, std::uint32_t seed) {
    const std::size_t n = std::max<std::size_t>(frames(seconds), 1);
    const float length = static_cast<float>(n) / kRate;
    // The air itself: noise through a low pass (the rush) and two wide resonances (the whistle),
    // generated past the loop's end and crossfaded into its start.
    const std::size_t fade = std::min<std::size_t>(frames(0.5f), n);
    Noise rng(seed);
    Resonator body(330.0f, 140.0f), whistle(760.0f, 260.0f);
    std::vector<float> rush(n + fade), air(n + fade);
    float lp = 0.0f;
    for (std::size_t i = 0; i < rush.size(); ++i) {
        const float x = rng.next();
        lp += 0.02f * (x - lp);
        rush[i] = lp;
        air[i] = body.process(x) + 0.5f * whistle.process(x);
    }
    for (std::size_t i = 0; i < fade; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(fade);
        rush[i] = rush[n + i] * (1.0f - k) + rush[i] * k;
        air[i] = air[n + i] * (1.0f - k) + air[i] * k;
    }
    // Gusts: whole cycles of the loop's length, so the swell wraps too; the whistle comes up only
    // as a gust peaks.
    std::vector<float> s(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float u = static_cast<float>(i) / kRate / length;
        const float gust = 0.7f + 0.2f * std::sin(kTwoPi * u + 0.4f) + 0.1f * std::sin(kTwoPi * 3.0f * u + 2.1f);
        s[i] = gust * (6.0f * rush[i] + 2.5f * gust * gust * air[i]);
    }
    normalise(s, amplitude);
    return make("wind", s);
}

} // namespace engine
