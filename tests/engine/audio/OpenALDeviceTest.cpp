// The real OpenAL Soft path: it opens the sound card, or on a machine without one the loopback
// device, and never fails. Master volume 0 keeps a machine with speakers quiet.
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(OpenALDevice, OpensOrFallsBackWithOneLineAndKeepsClipTiming) {
    Log::setStderrEnabled(false);
    AudioSystem::setMasterVolume(0.0f);
    Engine engine;
    LogCapture log;
    AudioSystem audio(engine, AudioBackend::OpenAL);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.errorCount(), 0);
    EXPECT_EQ(log.lines()[0].text.rfind("Audio: ", 0), 0u);

    GameObject* o = engine.createObject("speaker");
    auto* s = o->addComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = ClipSynth::tone(330.0f, 0.25f);
    s->play();
    EXPECT_TRUE(s->isPlaying());
    if (audio.silent()) {
        // The loopback device renders at the pace of the frames: a quarter second is 15 frames.
        engine.stepFrames(14);
        EXPECT_TRUE(s->isPlaying());
        engine.stepFrames(2);
        EXPECT_FALSE(s->isPlaying());
    }
    s->playOneShot(ClipSynth::clank());
    AudioSystem::setPause(true);
    engine.stepFrames(3);
    AudioSystem::setPause(false);
    engine.stepFrames(3);
    EXPECT_EQ(log.errorCount(), 0);
    AudioSystem::setMasterVolume(1.0f);
}

} // namespace
