// Self-locking doors: when they count as closed, which closing sound they make, how they start,
// unlock and sound while dragged.
#include "game/handling/Door.h"
#include "tests/game/handling/HandlingFixture.h"

namespace handling_test {
namespace {

using Grabbex::DraggableDoor;

// Each test poses a door, runs one or more engine steps, and then reads the lock state and the
// voices of the null sound device. The door judges its pose during a physics step, so a pose set
// by a test has no effect until the engine has stepped. Most tests begin with a door already
// turned away from its closed pose, because one that is closed at its first step starts locked.
// Grabs are made by calling the door's grab methods directly, without the controller or the hand.
class DoorTest : public HandlingFixture {
protected:
    engine::ClipRef heavy = engine::ClipSynth::thud();
    engine::ClipRef light = engine::ClipSynth::clank();
    engine::ClipRef latch = engine::ClipSynth::tone(800, 0.1f);

    // A free (unlocked) door: started open, so it does not lock itself.
    DraggableDoor* freeDoor(DraggableDoor::Type type) {
        DraggableDoor* d = door("Door", vec3(0, 1, 4), type);
        // The turn must come before the first step: 40 degrees is far outside the closing
        // tolerance, so the door starts free.
        d->transform().setLocalEulerAngles(vec3(0, 40, 0));
        d->m_closeHeavyClips = {heavy};
        d->m_closeLightClips = {light};
        d->m_openHandleClips = {latch};
        e.step();
        EXPECT_FALSE(d->IsLocked());
        return d;
    }
};

TEST_F(DoorTest, AngleMagnitudeTakesEachAngleTheShortWayRound) {
    EXPECT_NEAR(DraggableDoor::AngleMagnitude(vec3(359.5f, 0, 0)), 0.5f, 1e-4f);
    EXPECT_NEAR(DraggableDoor::AngleMagnitude(vec3(-3, 4, 720)), 5.0f, 1e-4f);
    EXPECT_NEAR(DraggableDoor::AngleMagnitude(vec3(0, 190, 0)), 170.0f, 1e-4f);
}

TEST_F(DoorTest, AFreeDoorLocksAtTheFirstStepBackWithinTheToleranceOfItsClosedPose) {
    struct Case {
        DraggableDoor::Type type;
        vec3 euler, offset;
        bool locks;
    };
    // The rows bracket the tolerance: between 0.6 and 1.5 degrees for a turning door, and between
    // 0.02 and 0.03 units for a sliding one. 359.4 degrees is 0.6 the short way round, so it locks
    // as well.
    const Case cases[] = {
        {DraggableDoor::Type::Rotation, vec3(0, 0.6f, 0), vec3(0), true},
        {DraggableDoor::Type::Rotation, vec3(0, 1.5f, 0), vec3(0), false},
        {DraggableDoor::Type::Rotation, vec3(0, 359.4f, 0), vec3(0), true},
        {DraggableDoor::Type::Position, vec3(0), vec3(0, 0, 0.02f), true},
        {DraggableDoor::Type::Position, vec3(0), vec3(0, 0, 0.03f), false},
    };
    for (const Case& k : cases) {
        DraggableDoor* d = freeDoor(k.type);
        d->m_closedLocalPosition = vec3(0, 1, 4);
        d->transform().setLocalEulerAngles(k.euler);
        d->transform().setLocalPosition(vec3(0, 1, 4) + k.offset);
        // A frame need not contain a physics step, so this runs frames until exactly one has
        // passed; the door has to lock in that one.
        oneStep();
        EXPECT_EQ(d->IsLocked(), k.locks) << static_cast<int>(k.type) << " " << k.euler.y << " " << k.offset.z;
        EXPECT_EQ(playing(light), k.locks ? 1 : 0);
        e.destroy(&d->gameObject());
        // Lets the closing sound run out, so that the next case counts its voices from zero.
        seconds(1.0);
    }
}

TEST_F(DoorTest, ADoorNeverLocksWhileHeld) {
    DraggableDoor* d = freeDoor(DraggableDoor::Type::Rotation);
    d->OnGrabStart(d);
    // Fully closed for 12 frames while held: the pose alone would lock the door, so only the grab
    // can be keeping it free.
    d->transform().setLocalEulerAngles(vec3(0));
    seconds(0.2);
    EXPECT_FALSE(d->IsLocked());
    d->OnGrabEnd(d, false, vec3(0));
    oneStep();
    EXPECT_TRUE(d->IsLocked());
}

TEST_F(DoorTest, AClosingFasterThanTheThresholdSoundsHeavy) {
    struct Case {
        float lastSpeed;
        bool heavy;
    };
    for (const Case& k : {Case{1.2f, true}, Case{0.8f, false}}) {
        // Either speed on its own must be enough for the heavy sound, so each value is tried once
        // as linear and once as angular speed.
        for (bool angular : {false, true}) {
            DraggableDoor* d = freeDoor(DraggableDoor::Type::Rotation);
            d->transform().setLocalEulerAngles(vec3(0, 0.5f, 0));
            // What the door recorded at the step before it came back.
            (angular ? d->m_lastAngularVelocity : d->m_lastVelocity) = vec3(0, k.lastSpeed, 0);
            oneStep();
            ASSERT_TRUE(d->IsLocked());
            EXPECT_EQ(playing(heavy), k.heavy ? 1 : 0) << k.lastSpeed;
            EXPECT_EQ(playing(light), k.heavy ? 0 : 1) << k.lastSpeed;
            // The builder puts no sound source on the door, so the single one found here was made
            // by the door itself.
            EXPECT_EQ(d->gameObject().getComponents<engine::AudioSource>().size(), 1u) << "the handle source is added";
            e.destroy(&d->gameObject());
            seconds(1.0);
        }
    }
}

TEST_F(DoorTest, ADoorStartsLockedWhenClosedAndGrabbingItUnlocksItWithTheHandleSound) {
    DraggableDoor* d = door("Door", vec3(0, 1, 4), DraggableDoor::Type::Rotation);
    d->m_openHandleClips = {latch};
    // The order of these two lines matters: the door takes the first source for dragging and the
    // second for the handle.
    auto* drag = d->gameObject().addComponent<engine::AudioSource>();
    auto* handleSource = d->gameObject().addComponent<engine::AudioSource>();
    drag->playOnAwake = handleSource->playOnAwake = false;
    e.step();
    ASSERT_TRUE(d->IsLocked()) << "closed at start";
    EXPECT_EQ(d->HandleAudioSource(), handleSource) << "the second sound source";
    EXPECT_EQ(d->DragingAudioSource(), drag);

    d->OnGrabStart(d);
    EXPECT_FALSE(d->IsLocked());
    EXPECT_EQ(playing(latch), 1);
    d->OnGrabEnd(d, false, vec3(0));

    // For this type the builder ignores the type argument, since it sets m_type on DraggableDoor
    // only. The lock is read from the body here: kinematic when closed at the start, dynamic when
    // 20 degrees ajar.
    auto* old = door<Grabbex::Door>("OldDoor", vec3(3, 1, 4), DraggableDoor::Type::Rotation);
    auto* ajar = door<Grabbex::Door>("AjarDoor", vec3(6, 1, 4), DraggableDoor::Type::Rotation);
    ajar->transform().setLocalEulerAngles(vec3(0, 20, 0));
    e.step();
    EXPECT_TRUE(old->GetRigidbody()->isKinematic());
    EXPECT_FALSE(ajar->GetRigidbody()->isKinematic());
}

TEST_F(DoorTest, TheDragSoundFollowsTheSpeed) {
    struct Case {
        DraggableDoor::Type type;
        vec3 angular, linear;
        float volume;
    };
    const Case cases[] = {
        {DraggableDoor::Type::Rotation, vec3(0, 1.5f, 0), vec3(0), 0.5f},
        {DraggableDoor::Type::Position, vec3(0), vec3(2, 0, 0), 1.0f},
    };
    for (const Case& k : cases) {
        DraggableDoor* d = freeDoor(k.type);
        auto* drag = d->gameObject().addComponent<engine::AudioSource>();
        // Starts silent, so the volume read after the loop is one the door has set.
        drag->volume = 0.0f;
        drag->loop = true;
        // Kept turning or sliding at the speed, with no forces about.
        for (int i = 0; i < 120; ++i) {
            // Both speeds are written again before each step, so damping or contacts cannot wear
            // them down during the 120 frames the volume has to settle.
            d->GetRigidbody()->setAngularVelocity(k.angular);
            d->GetRigidbody()->setVelocity(k.linear);
            e.step();
        }
        EXPECT_NEAR(drag->volume, k.volume, 0.02f) << static_cast<int>(k.type);
        e.destroy(&d->gameObject());
        e.step();
    }
}

} // namespace
} // namespace handling_test
