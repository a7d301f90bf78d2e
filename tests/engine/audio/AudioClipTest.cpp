/*
 * Checks that audio clips built from floats, loaded from WAV files or generated by the synthesiser
 * come out as 16-bit samples of the expected length and level. The loading tests write their own
 * input into a temporary folder and read it back, so the expected length and peak follow from the
 * sine they asked for. The generated sounds run through a table of cases: each row holds a maker
 * with the length, peak and looping it must show, and every parameterised test runs once per row.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

// Writes a PCM WAV file: every channel carries the same sine.
void writeWav(const std::string& path, int rate, int channels, int bits, float seconds, float freq) {
    // Rounded to the nearest whole frame: 0.5 s at 11025 Hz is 5512.5, which gives 5513 frames.
    int frames = static_cast<int>(std::lround(seconds * static_cast<float>(rate)));
    int bytesPerSample = bits / 8;
    std::vector<unsigned char> data;
    for (int i = 0; i < frames; ++i) {
        float v = 0.5f * std::sin(6.2831853f * freq * static_cast<float>(i) / static_cast<float>(rate));
        for (int c = 0; c < channels; ++c) {
            if (bits == 8) {
                // 8-bit WAV samples are unsigned with silence at 128, so the half-scale sine runs
                // from about 65 to 192.
                data.push_back(static_cast<unsigned char>(std::lround(128.0f + 127.0f * v)));
            } else {
                auto s = static_cast<std::int16_t>(std::lround(32767.0f * v));
                // 16-bit samples are signed and stored low byte first, whatever the byte order of
                // the machine.
                data.push_back(static_cast<unsigned char>(s & 0xff));
                data.push_back(static_cast<unsigned char>((s >> 8) & 0xff));
            }
        }
    }
    auto u32 = [](std::vector<unsigned char>& o, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) o.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto u16 = [](std::vector<unsigned char>& o, std::uint16_t v) {
        o.push_back(static_cast<unsigned char>(v & 0xff));
        o.push_back(static_cast<unsigned char>(v >> 8));
    };
    std::vector<unsigned char> f;
    f.insert(f.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts what follows this field: 4 bytes for WAVE, 24 for the fmt chunk with
    // its header and 8 for the data header make 36, plus the samples.
    u32(f, static_cast<std::uint32_t>(36 + data.size()));
    f.insert(f.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(f, 16);
    u16(f, 1);
    u16(f, static_cast<std::uint16_t>(channels));
    u32(f, static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame: 22050 Hz, stereo, 16 bit gives 88200 and 4.
    u32(f, static_cast<std::uint32_t>(rate * channels * bytesPerSample));
    u16(f, static_cast<std::uint16_t>(channels * bytesPerSample));
    u16(f, static_cast<std::uint16_t>(bits));
    f.insert(f.end(), {'d', 'a', 't', 'a'});
    u32(f, static_cast<std::uint32_t>(data.size()));
    f.insert(f.end(), data.begin(), data.end());
    FILE* out = std::fopen(path.c_str(), "wb");
    // A fatal assertion needs a function returning void, and it leaves only this helper: the
    // calling test still goes on to load the path.
    ASSERT_NE(out, nullptr);
    std::fwrite(f.data(), 1, f.size(), out);
    std::fclose(out);
}

float peak(const AudioClip& c) {
    int p = 0;
    for (std::int16_t s : c.samples()) p = std::max(p, std::abs(static_cast<int>(s)));
    return static_cast<float>(p) / 32767.0f;
}

TEST(AudioClip, FromFloatClipsToFullScaleAndKnowsItsLength) {
    auto c = AudioClip::fromFloat("x", {0.0f, 0.5f, 1.0f, 2.0f, -3.0f}, 10);
    // 0.5 scales to 16383.5 and rounds up to 16384. Values past full scale are held at plus or
    // minus 1, so -3 ends at -32767 and not -32768.
    EXPECT_EQ(c->samples(), (std::vector<std::int16_t>{0, 16384, 32767, 32767, -32767}));
    EXPECT_DOUBLE_EQ(c->length(), 0.5);
    EXPECT_NE(c->id(), AudioClip::fromFloat("y", {}, 10)->id());
}

TEST(AudioClip, WavFilesOfAnyLayoutLoadAsMono16BitAt44100) {
    struct Case {
        int rate, channels, bits;
    };
    // One rate that needs no conversion, one below and one above 44100 with two channels to mix,
    // and the unsigned 8-bit format.
    const Case cases[] = {{44100, 1, 16}, {22050, 2, 16}, {48000, 2, 16}, {11025, 1, 8}};
    testing_support::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " ch, " + std::to_string(c.bits) + " bit");
        std::string path = dir.file("door_open.wav");
        writeWav(path, c.rate, c.channels, c.bits, 0.5f, 220.0f);
        auto clip = AudioClip::loadWav(path);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), "door_open");
        EXPECT_EQ(clip->frequency(), 44100);
        // The tolerance allows about 220 frames at 44100 Hz for rounding in the rate conversion.
        EXPECT_NEAR(clip->length(), 0.5, 0.005);
        // A stereo file averages its (equal) channels rather than doubling them.
        EXPECT_NEAR(peak(*clip), 0.5f, 0.06f);
    }
}

TEST(AudioClip, UnreadableWavGivesNothingAndAnErrorLine) {
    Log::setStderrEnabled(false);
    testing_support::TempDir dir;
    std::string junk = dir.file("junk.wav");
    FILE* f = std::fopen(junk.c_str(), "wb");
    std::fputs("not a wave file at all", f);
    std::fclose(f);
    for (const std::string& path : {dir.file("missing.wav"), junk}) {
        // A fresh capture for each path, so that each failure has to log exactly one error of its
        // own.
        LogCapture log;
        EXPECT_EQ(AudioClip::loadWav(path), nullptr);
        EXPECT_EQ(log.errorCount(), 1) << path;
    }
}

// --- generated sounds

struct SynthCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture anything.
    ClipRef (*make)();
    double length;
    float amplitude;
    bool loops;
};

class Synth : public ::testing::TestWithParam<SynthCase> {};

TEST_P(Synth, HasItsLengthAndLevelStartsAndEndsWithoutAClick) {
    const SynthCase& c = GetParam();
    ClipRef clip = c.make();
    const auto& s = clip->samples();
    ASSERT_FALSE(s.empty());
    EXPECT_NEAR(clip->length(), c.length, 1e-3);
    EXPECT_NEAR(peak(*clip), c.amplitude, 0.01f);
    double mean = 0.0;
    // The mean must stay within 2% of full scale, about 655 levels.
    for (std::int16_t v : s) mean += v;
    EXPECT_LT(std::abs(mean / static_cast<double>(s.size())) / 32767.0, 0.02) << "no DC offset";
    if (c.loops) {
        // The wrap from the last sample to the first is no bigger a step than the clip's usual steps.
        int maxStep = 0;
        for (std::size_t i = 1; i < s.size(); ++i) maxStep = std::max(maxStep, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), maxStep);
    } else {
        // 200 levels is about 0.6% of full scale, close enough to silence for a sound played once.
        EXPECT_LT(std::abs(s.front()), 200);
        EXPECT_LT(std::abs(s.back()), 200);
    }
}

// Two separate calls must agree sample for sample, so a generator can't draw on the clock or on
// random state carried over between calls.
TEST_P(Synth, IsTheSameEveryTime) { EXPECT_EQ(GetParam().make()->samples(), GetParam().make()->samples()); }

// The last argument names each test after its row; GoogleTest needs these names unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Sounds, Synth,
    ::testing::Values(SynthCase{"tone", [] { return ClipSynth::tone(440.0f, 0.25f, 0.5f); }, 0.25, 0.5f, false},
                      SynthCase{"noise", [] { return ClipSynth::noise(0.3f, 0.3f); }, 0.3, 0.3f, false},
                      SynthCase{"engineHum", [] { return ClipSynth::engineHum(30.0f, 1.0f, 0.6f); }, 1.0, 0.6f, true},
                      SynthCase{"thud", [] { return ClipSynth::thud(0.8f); }, 0.45, 0.8f, false},
                      SynthCase{"clank", [] { return ClipSynth::clank(0.7f); }, 0.6, 0.7f, false},
                      SynthCase{"creak", [] { return ClipSynth::creak(0.9f, 0.6f); }, 0.9, 0.6f, false},
                      SynthCase{"whoosh", [] { return ClipSynth::whoosh(0.35f, 0.5f); }, 0.35, 0.5f, false},
                      SynthCase{"footstep", [] { return ClipSynth::footstep(0.5f); }, 0.16, 0.5f, false},
                      SynthCase{"wind", [] { return ClipSynth::wind(8.0f, 0.5f); }, 8.0, 0.5f, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SynthNoise, SeedsGiveDifferentSounds) {
    // Length and level are equal in both calls, so only the last argument can make the samples
    // differ.
    EXPECT_NE(ClipSynth::noise(0.1f, 0.3f, 1)->samples(), ClipSynth::noise(0.1f, 0.3f, 2)->samples());
}

} // namespace
