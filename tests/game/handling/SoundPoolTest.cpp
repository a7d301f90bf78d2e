// The sound pool: one-shots at points from reusable sound objects.
#include "game/handling/AudioSourcePoolable.h"
#include "tests/game/handling/HandlingFixture.h"

namespace handling_test {
namespace {

using Grabbex::AudioSourceExtension;
using Grabbex::AudioSourcePoolable;

// A sound played at a point takes an idle object from the static pool, or makes one when none is
// idle, and the object goes back to the end of the pool when its clip's time is over. The pool
// outlives a scene and even a test, which is why the fixture empties it first. Tests follow an
// object through its active flag and its place in the pool: busy means active and not pooled, idle
// means inactive and pooled. Time is advanced in frames of a sixtieth of a second.
class SoundPoolTest : public HandlingFixture {
protected:
    // The sound objects now in the scene, template excluded.
    std::vector<AudioSourcePoolable*> objects() {
        std::vector<AudioSourcePoolable*> out;
        // Inactive objects must be included, since idle ones are switched off. The template is
        // inactive as well but never pooled, and the condition below drops it for that reason.
        for (AudioSourcePoolable* s : e.findObjectsOfType<AudioSourcePoolable>(true))
            if (s->gameObject().activeSelf() || isPooled(s)) out.push_back(s);
        return out;
    }
    static bool isPooled(AudioSourcePoolable* s) {
        for (const auto& w : AudioSourceExtension::m_pool)
            if (w == s) return true;
        return false;
    }
    // Compares x alone and exactly, so it suits sounds played at different x values that the test
    // passed in itself. Gives null when there is no match.
    AudioSourcePoolable* at(float x) {
        for (AudioSourcePoolable* s : objects())
            if (s->Position().x == x) return s;
        return nullptr;
    }
};

TEST_F(SoundPoolTest, ThreeSoundsInOneFrameMakeThreeObjectsThatComeBackAndAreReusedIdleLongestFirst) {
    // The lengths 0.3, 0.1 and 0.2 are chosen so that the order of ending, second, third, first,
    // differs from the order of starting.
    AudioSourceExtension::PlayAtPosition(engine::ClipSynth::tone(200, 0.3f), vec3(1, 0, 0), 1.0f, false);
    AudioSourceExtension::PlayAtPosition(engine::ClipSynth::tone(200, 0.1f), vec3(2, 0, 0), 1.0f, false);
    AudioSourceExtension::PlayAtPosition(engine::ClipSynth::tone(200, 0.2f), vec3(3, 0, 0), 1.0f, false);
    ASSERT_EQ(objects().size(), 3u);
    // Looked up while all three are still at their own places; the pointers then identify them
    // after they go idle.
    AudioSourcePoolable *first = at(1), *second = at(2), *third = at(3);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->gameObject().parent()->name(), "audio_sources");
    EXPECT_TRUE(AudioSourceExtension::m_pool.empty()) << "all three busy";

    seconds(0.5);
    ASSERT_EQ(AudioSourceExtension::m_pool.size(), 3u);
    // Back in the order their clips ended.
    EXPECT_EQ(AudioSourceExtension::m_pool[0].get(), second);
    EXPECT_EQ(AudioSourceExtension::m_pool[1].get(), third);
    EXPECT_EQ(AudioSourceExtension::m_pool[2].get(), first);
    for (AudioSourcePoolable* s : {first, second, third}) EXPECT_FALSE(s->gameObject().activeSelf());

    // The front of the pool is the second object, idle since its 0.1 second clip ended, so it must
    // be the one that wakes.
    AudioSourceExtension::PlayAtPosition(throwClip, vec3(9, 0, 0), 0.5f, false);
    EXPECT_TRUE(second->gameObject().activeSelf());
    EXPECT_EQ(second->Position(), vec3(9, 0, 0));
    EXPECT_EQ(second->Volume(), 0.5f);
    EXPECT_EQ(objects().size(), 3u) << "no new object while one is idle";
    EXPECT_EQ(playing(throwClip), 1);
}

TEST_F(SoundPoolTest, AOneSecondClipKeepsItsObjectBusyForOneSecondOfGameTimeAndWhileTimeStandsStill) {
    AudioSourceExtension::PlayAtPosition(engine::ClipSynth::tone(200, 1.0f), vec3(0), 1.0f, false);
    e.stepFrames(59);
    EXPECT_TRUE(AudioSourceExtension::m_pool.empty());
    e.step();
    EXPECT_EQ(AudioSourceExtension::m_pool.size(), 1u) << "back after exactly 60 frames";

    // Takes the object that has just come back, so the pool is empty again from here on.
    AudioSourceExtension::PlayAtPosition(engine::ClipSynth::tone(200, 1.0f), vec3(0), 1.0f, false);
    e.stepFrames(30);
    engine::Time::setTimeScale(0.0f);
    // Ten seconds' worth of frames at time scale 0, against a clip of one second: a count by
    // frames or real time would have returned the object.
    e.stepFrames(600);
    EXPECT_TRUE(AudioSourceExtension::m_pool.empty()) << "game time stands still";
    engine::Time::setTimeScale(1.0f);
    // Together with the 30 frames before the pause this makes 59, one short of the clip. The two
    // frames after that let it come back on the 60th or the 61st.
    e.stepFrames(29);
    EXPECT_TRUE(AudioSourceExtension::m_pool.empty());
    e.stepFrames(2);
    EXPECT_EQ(AudioSourceExtension::m_pool.size(), 1u);
}

TEST_F(SoundPoolTest, PitchIsOneOrRandomBetweenPointEightAndOnePointTwo) {
    for (bool randomize : {false, true}) {
        for (int i = 0; i < 10; ++i) {
            AudioSourceExtension::PlayAtPosition(releaseClip, vec3(0), 1.0f, randomize);
            AudioSourcePoolable* s = nullptr;
            // Just one object is active at this point, because the wait at the end of each round
            // lets the previous sound finish. Even at pitch 0.8 the 0.2 second clip lasts 0.25
            // seconds, less than the 0.3 waited.
            for (AudioSourcePoolable* o : objects())
                if (o->gameObject().activeSelf()) s = o;
            ASSERT_NE(s, nullptr);
            if (randomize) {
                EXPECT_GE(s->Pitch(), 0.8f);
                EXPECT_LE(s->Pitch(), 1.2f);
            } else {
                EXPECT_EQ(s->Pitch(), 1.0f);
            }
            seconds(0.3);
        }
    }
}

TEST_F(SoundPoolTest, EmptyListsAndMissingSourcesPlayNothing) {
    // No clip to choose gives null. The three calls below must then stop before they create a
    // sound object or a voice.
    EXPECT_EQ(AudioSourceExtension::GetRandom({}), nullptr);
    AudioSourceExtension::PlayAtPosition(std::vector<engine::ClipRef>{}, vec3(0), 1.0f, true);
    AudioSourceExtension::PlayAtPosition(engine::ClipRef(), vec3(0), 1.0f, true);
    AudioSourceExtension::PlayOneShot(nullptr, {releaseClip});
    EXPECT_TRUE(objects().empty());
    EXPECT_TRUE(device().voices().empty());
}

TEST_F(SoundPoolTest, AfterTheSceneIsLeftTheNextSoundGetsALiveObject) {
    AudioSourceExtension::PlayAtPosition(releaseClip, vec3(0), 1.0f, false);
    seconds(0.5);
    ASSERT_EQ(AudioSourceExtension::m_pool.size(), 1u);
    // Destroys the sound object but not the pool, so its entry stays in the list and tests as
    // false.
    e.unloadScene();
    ASSERT_EQ(AudioSourceExtension::m_pool.size(), 1u);
    ASSERT_FALSE(AudioSourceExtension::m_pool[0]) << "its object went with the scene";

    AudioSourceExtension::PlayAtPosition(throwClip, vec3(4, 0, 0), 1.0f, false);
    EXPECT_TRUE(AudioSourceExtension::m_pool.empty()) << "the dead entry was dropped";
    ASSERT_EQ(objects().size(), 1u);
    // Checked through the hierarchy, because an object under an inactive parent would not count as
    // active even with its own flag set.
    EXPECT_TRUE(objects()[0]->gameObject().activeInHierarchy());
    EXPECT_NE(e.find("audio_sources"), nullptr) << "the parent is made again";
    EXPECT_EQ(playing(throwClip), 1);
}

} // namespace
} // namespace handling_test
