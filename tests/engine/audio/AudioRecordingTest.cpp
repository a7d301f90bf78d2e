// The recording output: OpenAL's mix written to a WAV file at the game's clock. A tone started
// at a known frame sounds exactly from that moment on, silence stays silence, and a pause of all
// sound keeps the timeline with silence while the tone holds its place.
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/RecordedSound.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace engine;
using audio_test::RecordedSound;

namespace {

TEST(AudioRecording, ATonePausedHalfwayIsRecordedWhereItPlayedWithSilenceAround) {
    Log::setStderrEnabled(false);
    testing_support::TempDir dir;
    const std::string path = dir.file("out.wav");
    double started = 0.0, paused = 0.0, resumed = 0.0, end = 0.0;
    {
        Engine engine;
        LogCapture log;
        AudioSystem audio(engine, AudioBackend::Record, path);
        ASSERT_EQ(log.errorCount(), 0) << "no loopback device";
        auto* s = engine.createObject("speaker")->addComponent<AudioSource>();
        s->playOnAwake = false;
        s->spatialBlend = 0.0f;
        s->clip = ClipSynth::tone(441.0f, 0.5f, 0.5f);
        engine.stepFrames(30);
        s->play();
        started = Time::unscaledTime();
        engine.stepFrames(15);
        AudioSystem::setPause(true);
        paused = Time::unscaledTime();
        engine.stepFrames(30);
        AudioSystem::setPause(false);
        resumed = Time::unscaledTime();
        engine.stepFrames(45);
        end = Time::unscaledTime();
    }
    Log::setStderrEnabled(true);
    RecordedSound wav(path);
    // 120 frames of 1/60 s: two seconds to the sample.
    ASSERT_EQ(wav.size(), 88200u);
    EXPECT_NEAR(end, 2.0, 1e-6);
    const double before = paused - started, after = 0.5 - before;
    struct Stretch {
        const char* what;
        double t0, t1;
        bool loud;
    } table[] = {
        {"before the tone", 0.0, started},
        {"the tone's first part", started + 0.01, paused - 0.01, true},
        {"the pause", paused + 0.01, resumed - 0.01},
        {"the rest of the tone", resumed + 0.01, resumed + after - 0.01, true},
        {"after the tone", resumed + after + 0.01, end},
    };
    for (const Stretch& st : table) {
        SCOPED_TRACE(st.what);
        if (st.loud) {
            EXPECT_GT(wav.rms(st.t0, st.t1), 0.1);
            EXPECT_NEAR(wav.pitch(st.t0, st.t1, 100.0, 2000.0), 441.0, 5.0);
        } else {
            EXPECT_LT(wav.peakRms(st.t0, st.t1), 1e-3);
        }
    }
}

TEST(AudioRecording, AFileThatCannotBeWrittenLeavesTheGameSilentWithAnError) {
    Log::setStderrEnabled(false);
    testing_support::TempDir dir;
    Engine engine;
    LogCapture log;
    AudioSystem audio(engine, AudioBackend::Record, dir.file("no/such/folder/out.wav"));
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(audio.silent());
    engine.stepFrames(3);
    EXPECT_FALSE(std::filesystem::exists(dir.file("no/such/folder")));
    Log::setStderrEnabled(true);
}

} // namespace
