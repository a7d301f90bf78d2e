/*
 * Drives AudioSource through the engine's frame loop and checks what arrives at the null device. A
 * frame counts as 1/60 s, so a one-second clip spans exactly 60 frames, and many tests check the
 * frame before an expected end as well as the end itself. Calls such as play and stop show their
 * effect at once, while property changes and moved objects are picked up by the next step. The
 * later tests cover the static volume and pause, and sources that outlive their audio system.
 */
#include "AudioFixture.h"

#include "engine/audio/ClipSynth.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"

using namespace engine;
using testing_support::AudioFixture;

namespace {

// Makes a new clip on each call, so voiceOf can tell the sources of one test apart.
ClipRef oneSecond() { return ClipSynth::tone(440.0f, 1.0f); }

class SourceTest : public AudioFixture {};

// --- clip timing

TEST_F(SourceTest, OneSecondClipPlaysForOneSecondOfGameTime) {
    ClipRef clip = oneSecond();
    ASSERT_DOUBLE_EQ(clip->length(), 1.0);
    AudioSource* s = makeSource(clip);
    s->play();
    // After 59 frames the clip is at 59/60 s; the 60th reaches its end, which stops the source and
    // puts its time back to 0.
    engine.stepFrames(59);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 59.0 / 60.0, 1e-4);
    engine.step();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

// A routine that waits the clip's length, as the pooled one-shot objects do, wakes in the frame the
// clip ends: the clip was still playing the frame before.
struct PlayAndWait : Component {
    ClipRef clip;
    AudioSource* source = nullptr;
    std::vector<bool> playingByFrame; // from the start frame on, as seen by the per-frame step
    // Starts as true, and the frame count below as -1, so a routine that never wakes fails the
    // test.
    bool playingAtWake = true;
    int wokeAfterFrames = -1;
    Routine run() {
        source->clip = clip;
        source->play();
        co_await WaitSeconds(clip->length());
        playingAtWake = source->isPlaying();
        // Counts the updates run so far. The wake comes after the update of its own frame, so
        // waking in frame 61 gives 61.
        wokeAfterFrames = static_cast<int>(playingByFrame.size());
    }
    void start() override { startRoutine(run()); }
    void update() override { playingByFrame.push_back(source->isPlaying()); }
};

TEST_F(SourceTest, RoutineWaitingTheClipLengthWakesAsTheClipEnds) {
    AudioSource* s = makeSource(nullptr);
    auto* w = s->gameObject().addComponent<PlayAndWait>(); // starts in the next frame
    // Setting these after addComponent is in time, because start and the routine it launches do
    // not run before the first step.
    w->clip = oneSecond();
    w->source = s;
    engine.stepFrames(70);
    // Started in frame 1, woke in frame 61; the per-frame steps of frames 1 to 60 saw it playing.
    ASSERT_EQ(w->wokeAfterFrames, 61);
    // Index 59 is the update of frame 60, the last to see the clip playing; index 60 is frame 61,
    // the frame of the wake.
    EXPECT_TRUE(w->playingByFrame[59]);
    EXPECT_FALSE(w->playingByFrame[60]);
    EXPECT_FALSE(w->playingAtWake);
}

TEST_F(SourceTest, ClipTimeFollowsRealTimeAndPitch) {
    struct Case {
        const char* name;
        float pitch;
        float timeScale;
        // Works out as 60 divided by pitch, so 30 at pitch 2 and 120 at 0.5; timeScale has no part
        // in it.
        int framesToEnd; // frames of 1/60 s after which a one-second clip has stopped
    };
    const Case cases[] = {
        {"normal", 1.0f, 1.0f, 60},
        {"double pitch plays twice as fast", 2.0f, 1.0f, 30},
        {"half pitch plays twice as long", 0.5f, 1.0f, 120},
        {"time scale 0 does not hold sound", 1.0f, 0.0f, 60},
        {"slow motion does not slow sound", 1.0f, 0.25f, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Time::setTimeScale(c.timeScale);
        AudioSource* s = makeSource(oneSecond());
        s->pitch = c.pitch;
        s->play();
        engine.stepFrames(c.framesToEnd - 1);
        EXPECT_TRUE(s->isPlaying());
        engine.step();
        EXPECT_FALSE(s->isPlaying());
        // Clears away this case's source, with a step to carry it out, before the next case
        // starts.
        engine.destroy(&s->gameObject());
        engine.step();
    }
    // The time scale is static and the fixture resets only volume and pause, so it would otherwise
    // leak into later tests.
    Time::setTimeScale(1.0f);
}

TEST_F(SourceTest, LoopingClipWrapsAndKeepsPlaying) {
    AudioSource* s = makeSource(oneSecond());
    s->loop = true;
    s->play();
    // 90 frames are 1.5 s: one full pass and half of the second.
    engine.stepFrames(90);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5, 1e-4);
}

// --- settings reach the device

TEST_F(SourceTest, VolumePitchAndLoopReachTheVoice) {
    struct Case {
        float volume, pitch;
        bool loop;
        float gain, voicePitch;
    };
    const Case cases[] = {
        {0.5f, 1.5f, true, 0.5f, 1.5f},
        {1.0f, 0.8f, false, 1.0f, 0.8f},
        {1.7f, 1.0f, false, 1.0f, 1.0f}, // volume stops at 1
        {-0.2f, -1.0f, false, 0.0f, 0.0f}, // no negative gain or pitch reaches the device
    };
    for (const Case& c : cases) {
        // Sources of earlier cases stay alive, so a clip of its own is what lets voiceOf find this
        // case's voice.
        ClipRef clip = oneSecond();
        AudioSource* s = makeSource(clip);
        s->volume = c.volume;
        s->pitch = c.pitch;
        s->loop = c.loop;
        s->play();
        // Read without a step in between: play itself must hand the settings over. A pitch of 0
        // still leaves the voice in the Playing state.
        const auto* v = voiceOf(clip);
        ASSERT_NE(v, nullptr);
        EXPECT_FLOAT_EQ(v->params.gain, c.gain);
        EXPECT_FLOAT_EQ(v->params.pitch, c.voicePitch);
        EXPECT_EQ(v->params.loop, c.loop);
        EXPECT_EQ(v->state, VoiceState::Playing);
    }
}

TEST_F(SourceTest, ChangesWhilePlayingReachTheVoiceByTheEndOfTheFrame) {
    ClipRef clip = oneSecond();
    AudioSource* s = makeSource(clip);
    s->play();
    // Set after play has already passed the old values on, so only the step can bring the new ones
    // to the voice.
    s->volume = 0.25f;
    s->pitch = 1.25f;
    engine.step();
    EXPECT_FLOAT_EQ(voiceOf(clip)->params.gain, 0.25f);
    EXPECT_FLOAT_EQ(voiceOf(clip)->params.pitch, 1.25f);
}

TEST_F(SourceTest, ListenerPoseTurnsWorldPositionsIntoDirectionAndRollOff) {
    GameObject* cam = engine.createObject("camera");
    cam->transform().setPosition({10.0f, 0.0f, 0.0f});
    cam->transform().setRotation(math::euler(0.0f, 90.0f, 0.0f)); // looking down +x: +z is on the left
    cam->addComponent<AudioListener>();
    ClipRef clip = oneSecond();
    // The source is 5 units from the listener, so the gain is (9 - 5) / (9 - 1) = 0.5. Directions
    // are in the listener's space, with -x to the left and +z ahead.
    AudioSource* s = makeSource(clip, {10.0f, 0.0f, 5.0f});
    s->spatialBlend = 1.0f;
    s->minDistance = 1.0f;
    s->maxDistance = 9.0f;
    s->play();
    const auto* v = voiceOf(clip);
    EXPECT_NEAR(v->params.gain, 0.5f, 1e-5);
    EXPECT_NEAR(v->params.direction.x, -1.0f, 1e-5);
    EXPECT_NEAR(v->params.direction.z, 0.0f, 1e-5);

    // The source moves with its object: the new place is read at the end of the frame.
    s->transform().setPosition({19.0f, 0.0f, 0.0f});
    engine.step();
    EXPECT_NEAR(v->params.gain, 0.0f, 1e-5);
    EXPECT_NEAR(v->params.direction.z, 1.0f, 1e-5);
}

// --- one-shots, pause, stop, activation

TEST_F(SourceTest, OneShotsPlayOverTheClipAndFreeTheirVoiceWhenDone) {
    ClipRef main = oneSecond();
    ClipRef hit = ClipSynth::tone(880.0f, 0.5f);
    AudioSource* s = makeSource(main);
    s->volume = 0.8f;
    s->loop = true;
    s->play();
    // The one-shot's scale multiplies the source's volume: 0.8 * 0.5 = 0.4.
    s->playOneShot(hit, 0.5f);
    ASSERT_NE(voiceOf(hit), nullptr);
    EXPECT_FLOAT_EQ(voiceOf(hit)->params.gain, 0.4f);
    EXPECT_FALSE(voiceOf(hit)->params.loop); // one-shots never loop
    EXPECT_EQ(device().voices().size(), 2u);
    // The half-second hit lasts 30 frames; one more leaves time for its voice to be released.
    engine.stepFrames(31);
    EXPECT_EQ(voiceOf(hit), nullptr);
    EXPECT_EQ(device().voices().size(), 1u);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(SourceTest, StopEndsClipAndOneShots) {
    AudioSource* s = makeSource(oneSecond());
    s->play();
    s->playOneShot(ClipSynth::thud());
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(device().voices().size(), 1u); // the clip's voice stays for the next play
    // After stop, play begins again from 0, whereas after pause it goes on from the held position.
    s->play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

TEST_F(SourceTest, PauseHoldsThePositionAndPlayResumesIt) {
    AudioSource* s = makeSource(oneSecond());
    s->play();
    engine.stepFrames(30);
    s->pause();
    EXPECT_FALSE(s->isPlaying());
    // Longer than the half second that is left, so a pause that let time run on would be caught.
    // After resuming, 30 frames finish the clip.
    engine.stepFrames(60);
    EXPECT_NEAR(s->time(), 0.5, 1e-4);
    s->play();
    EXPECT_TRUE(s->isPlaying());
    engine.stepFrames(30);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(SourceTest, SetTimeStartsPlaybackPartWay) {
    AudioSource* s = makeSource(oneSecond());
    // The position is set before any voice plays and must survive until play. From 0.75 s, a
    // quarter second or 15 frames remain.
    s->setTime(0.75f);
    s->play();
    engine.stepFrames(14);
    EXPECT_TRUE(s->isPlaying());
    engine.stepFrames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(SourceTest, PlayOnAwakePlaysOnEveryActivationAndDeactivationStops) {
    ClipRef clip = oneSecond();
    AudioSource* s = makeSource(clip, glm::vec3(0.0f), true);
    // No step has run yet: activation alone starts the clip.
    EXPECT_TRUE(s->isPlaying());
    engine.stepFrames(30);
    s->gameObject().setActive(false);
    EXPECT_FALSE(s->isPlaying());
    // Deactivation gives up the clip's voice too, unlike stop, and the next activation starts from
    // 0 rather than from the half second reached.
    EXPECT_TRUE(device().voices().empty());
    s->gameObject().setActive(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

TEST_F(SourceTest, InactiveSourceRefusesToPlayWithAnErrorLine) {
    AudioSource* s = makeSource(oneSecond());
    s->gameObject().setActive(false);
    LogCapture log;
    s->play();
    s->playOneShot(ClipSynth::clank());
    // One line for each refused call, play and playOneShot alike.
    EXPECT_EQ(log.errorCount(), 2);
    EXPECT_TRUE(device().voices().empty());
}

TEST_F(SourceTest, NoClipPlaysNothingQuietly) {
    AudioSource* s = makeSource(nullptr);
    LogCapture log;
    s->play();
    s->playOneShot(nullptr);
    EXPECT_FALSE(s->isPlaying());
    // A missing clip is a normal state, so it leaves no line of any level, in contrast to an
    // inactive source.
    EXPECT_TRUE(log.lines().empty());
}

// --- master volume and pause of all sound

TEST_F(SourceTest, MasterVolumeIsClampedAndReachesTheDevice) {
    const std::pair<float, float> cases[] = {{0.3f, 0.3f}, {1.5f, 1.0f}, {-1.0f, 0.0f}, {1.0f, 1.0f}};
    for (auto [set, expected] : cases) {
        AudioSystem::setMasterVolume(set);
        EXPECT_FLOAT_EQ(AudioSystem::masterVolume(), expected);
        // The device has the clamped value straight away, without a step.
        EXPECT_FLOAT_EQ(device().masterGain(), expected);
    }
}

TEST_F(SourceTest, PauseAllHoldsEverySourceAndResumesThem) {
    AudioSource* a = makeSource(oneSecond());
    AudioSource* b = makeSource(oneSecond());
    a->play();
    b->play();
    engine.stepFrames(30);
    AudioSystem::setPause(true);
    EXPECT_TRUE(device().pausedAll());
    // Two seconds, twice the clip's length, so clips that kept running would have ended. Unlike
    // pause on one source, the global pause leaves isPlaying true.
    engine.stepFrames(120);
    // Held where they were, still counted as playing.
    EXPECT_TRUE(a->isPlaying());
    EXPECT_NEAR(a->time(), 0.5, 1e-4);
    EXPECT_NEAR(b->time(), 0.5, 1e-4);
    AudioSystem::setPause(false);
    engine.stepFrames(29);
    EXPECT_TRUE(b->isPlaying());
    engine.step();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
}

TEST_F(SourceTest, MasterVolumeAndPauseCarryOverToANewAudioSystem) {
    AudioSystem::setMasterVolume(0.4f);
    AudioSystem::setPause(true);
    // Ends the old system first; assigning directly would build the new one while the old still
    // exists.
    audio.reset();
    audio = std::make_unique<AudioSystem>(engine, AudioBackend::Null);
    EXPECT_FLOAT_EQ(device().masterGain(), 0.4f);
    EXPECT_TRUE(device().pausedAll());
}

TEST_F(SourceTest, SourcesOutliveTheAudioSystemSafely) {
    AudioSource* s = makeSource(oneSecond());
    s->play();
    // The source belongs to the engine and stays valid; without a system it reports that it is not
    // playing.
    audio.reset();
    EXPECT_FALSE(s->isPlaying());
    s->play(); // no system: nothing happens
    engine.step();
    audio = std::make_unique<AudioSystem>(engine, AudioBackend::Null);
    // The same source must attach to the new system by itself, and destroying its object must then
    // free the voice there.
    s->play();
    EXPECT_TRUE(s->isPlaying());
    engine.destroy(&s->gameObject());
    engine.step();
    EXPECT_TRUE(device().voices().empty());
}

} // namespace
