/*
 * Checks how an animator plays named states and lays their clips over an object's pose. Each test
 * adds states built from clips, steps the engine in frames of 1/60 s, then reads the camera's or
 * its child's local transform. Clips that hold one constant offset make the expected pose plain
 * arithmetic, so blending, fading and layering can be checked as exact sums.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A clip holding one offset for its whole length.
std::shared_ptr<AnimationClip> holdClip(const char* name, float length, bool loop, AnimProperty p, float value,
                                        std::string path = "") {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = length;
    c->loop = loop;
    c->add(std::move(path), p, AnimationCurve::constant(0.0f, length, value));
    return c;
}

// Sets the object's local pose every frame, as the camera-placement step does.
struct PoseWriter : Component {
    // Kept different from the object's starting height of 0.5, so the result shows which base the
    // offset was added to.
    glm::vec3 position{0.0f, 1.8f, 0.0f};
    void update() override { transform().setLocalPosition(position); }
};

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        Log::setStderrEnabled(false);
        camera = engine.createObject("Camera");
        eyes = engine.createObject("Eyes", camera);
        animator = camera->addComponent<Animator>();
        // With no fade a new state shows at full strength on its first frame, which the exact pose
        // checks rely on. The fade test sets its own time.
        animator->crossFade = 0.0f;
    }
    // Time scale is global and the playback test ends with it at 0, which would freeze the clips
    // of later tests.
    ~AnimatorTest() override { Time::setTimeScale(1.0f); }

    float y(GameObject* o) const { return o->transform().localPosition().y; }

    Engine engine;
    GameObject* camera;
    GameObject* eyes;
    Animator* animator;
};

TEST_F(AnimatorTest, FloatParametersAreDeclaredSetAndRead) {
    animator->addParameter("Move", 0.25f);
    EXPECT_FLOAT_EQ(animator->getFloat("Move"), 0.25f);
    animator->setFloat("Move", 0.5f);
    EXPECT_FLOAT_EQ(animator->getFloat("Move"), 0.5f);
    // Reading a name that was never declared gives 0.
    EXPECT_FLOAT_EQ(animator->getFloat("Speed"), 0.0f);
}

TEST_F(AnimatorTest, UnknownParameterIsReportedOncePerName) {
    LogCapture log;
    for (int i = 0; i < 3; ++i) animator->setFloat("move", 1.0f);
    animator->setFloat("Blend", 1.0f);
    // Three sets of "move" count as one error and "Blend" adds the second, so a call repeated
    // every frame cannot flood the log.
    EXPECT_EQ(log.errorCount(), 2);
    EXPECT_TRUE(log.contains("Animator: no parameter \"move\" on Camera"));
    EXPECT_FLOAT_EQ(animator->getFloat("move"), 0.0f);
}

TEST_F(AnimatorTest, PlayByNameRunsAStateThatReturnsToItsNextState) {
    animator->addState({"Movement", {{0.0f, holdClip("idle", 1.0f, true, AnimProperty::PositionY, 0.0f)}}});
    AnimatorState jump{"Jump", {{0.0f, ClipLibrary::dip("jump", 0.5f, 0.1f, 3.0f)}}};
    jump.next = "Movement";
    animator->addState(jump);
    // Nothing has called play yet: the first state added starts by itself.
    engine.step();
    EXPECT_EQ(animator->currentState(), "Movement");

    animator->play("Jump");
    EXPECT_EQ(animator->currentState(), "Jump");
    engine.stepFrames(9); // 0.15 s: the dip peaks at 0.3 of its length
    EXPECT_NEAR(y(camera), -0.1f, 1e-3);
    EXPECT_GT(camera->transform().localEulerAngles().x, 2.5f); // pitching towards its 3 degrees
    // 9 + 21 frames make 0.5 s, the whole length of the jump, so its next state has taken over and
    // the dip is gone.
    engine.stepFrames(21);
    EXPECT_EQ(animator->currentState(), "Movement");
    EXPECT_NEAR(y(camera), 0.0f, 1e-6);
}

TEST_F(AnimatorTest, UnknownStateIsReportedAndChangesNothing) {
    animator->addState({"Movement", {{0.0f, holdClip("idle", 1.0f, true, AnimProperty::PositionY, 0.0f)}}});
    engine.stepFrames(30);
    // Taken halfway through the clip, so a failed play that restarted the current state would show
    // up as a jump back to 0.
    float before = animator->normalizedTime();
    LogCapture log;
    animator->play("Fall");
    EXPECT_TRUE(log.contains("Animator: no state \"Fall\" on Camera"));
    EXPECT_EQ(animator->currentState(), "Movement");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), before);
}

TEST_F(AnimatorTest, ClipsDriveTheNamedChildOnly) {
    animator->addState({"Look", {{0.0f, holdClip("look", 1.0f, true, AnimProperty::RotationX, 10.0f, "Eyes")}}});
    engine.step();
    EXPECT_NEAR(eyes->transform().localEulerAngles().x, 10.0f, 1e-3);
    EXPECT_NEAR(camera->transform().localEulerAngles().x, 0.0f, 1e-6);
}

TEST_F(AnimatorTest, OffsetsLayerOnThePoseWithoutDrifting) {
    struct Case {
        const char* name;
        bool otherWriter;
        float expectedY;
    };
    // The offset of 0.1 goes on top of the base: 0.5 + 0.1 when nothing else moves the object, 1.8
    // + 0.1 when the writer resets it each frame.
    const Case cases[] = {{"on a pose it alone keeps", false, 0.6f}, {"on a pose set every frame", true, 1.9f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        GameObject* o = e.createObject("Camera");
        o->transform().setLocalPosition({0.0f, 0.5f, 0.0f});
        if (c.otherWriter) o->addComponent<PoseWriter>();
        auto* a = o->addComponent<Animator>();
        a->addState({"Hold", {{0.0f, holdClip("up", 1.0f, true, AnimProperty::PositionY, 0.1f)}}});
        // An offset added to the previous frame's result would pile up over these frames to 0.5 +
        // 200 * 0.1 = 20.5.
        e.stepFrames(200);
        EXPECT_NEAR(o->transform().localPosition().y, c.expectedY, 1e-5);
    }
}

TEST_F(AnimatorTest, BlendParameterMixesNeighbouringClips) {
    animator->addParameter("Move");
    // The clips are given out of threshold order on purpose, since the blend must find the
    // neighbours by value and not by position in the list.
    animator->addState({"Movement",
                        {{1.0f, holdClip("run", 1.0f, true, AnimProperty::PositionY, 1.0f)},
                         {0.0f, holdClip("stand", 1.0f, true, AnimProperty::PositionY, 0.0f)},
                         {0.5f, holdClip("walk", 1.0f, true, AnimProperty::PositionY, 0.2f)}},
                        "Move"});
    struct Case {
        float move, y;
    };
    // Move 0.75 lies halfway between walk and run, so y is (0.2 + 1.0) / 2 = 0.6. Values outside 0
    // to 1 take the nearest end clip.
    const Case cases[] = {{0.0f, 0.0f}, {0.25f, 0.1f}, {0.5f, 0.2f}, {0.75f, 0.6f}, {1.0f, 1.0f}, {3.0f, 1.0f}, {-1.0f, 0.0f}};
    for (const Case& c : cases) {
        animator->setFloat("Move", c.move);
        engine.step();
        EXPECT_NEAR(y(camera), c.y, 1e-5) << "Move = " << c.move;
    }
}

TEST_F(AnimatorTest, PlaybackSpeedAndTimeScaleSetHowFastAStateRuns) {
    struct Case {
        const char* name;
        float speed, timeScale;
        int frames;
        float normalized;
    };
    // Normalized time is frames / 60 * speed * time scale over a length of 1 s: 15 frames at
    // double speed give 0.25 * 2 = 0.5.
    const Case cases[] = {
        {"normal", 1.0f, 1.0f, 30, 0.5f},
        {"double speed", 2.0f, 1.0f, 15, 0.5f},
        {"engine at 3000 rpm over 1500", 3000.0f / 1500.0f, 1.0f, 30, 1.0f},
        {"speed 0 stands still", 0.0f, 1.0f, 30, 0.0f},
        {"time scale 0 stands still", 1.0f, 0.0f, 30, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Time::setTimeScale(c.timeScale);
        animator->speed = c.speed;
        // Each case gets a state of its own name, so it starts from 0. The clip does not loop, so
        // a finished one stays at 1.0 instead of wrapping to 0.
        animator->addState({c.name, {{0.0f, holdClip("once", 1.0f, false, AnimProperty::PositionY, 0.0f)}}});
        animator->play(c.name);
        engine.stepFrames(c.frames);
        EXPECT_NEAR(animator->normalizedTime(), c.normalized, 1e-4);
    }
}

TEST_F(AnimatorTest, LoopingShakeWrapsAndKeepsMoving) {
    animator->addState({"Shake", {{0.0f, ClipLibrary::shake("shake", 0.5f, 0.01f, 0.5f)}}});
    // Started beyond the reach of the shake, so the first sample replaces both.
    float lowest = 1.0f, highest = -1.0f;
    // 90 frames are 1.5 s, three rounds of the 0.5 s clip.
    for (int i = 0; i < 90; ++i) {
        engine.step();
        lowest = std::min(lowest, y(camera));
        highest = std::max(highest, y(camera));
        ASSERT_LT(animator->normalizedTime(), 1.0f);
    }
    // The full swing must exceed one amplitude of 0.01, while neither side may pass that amplitude
    // by more than the rounding margin.
    EXPECT_GT(highest - lowest, 0.01f);
    EXPECT_LE(highest, 0.0101f);
    EXPECT_GE(lowest, -0.0101f);
}

TEST_F(AnimatorTest, BobStartsAtRestAndDipsTwicePerCycle) {
    animator->addState({"Walk", {{0.0f, ClipLibrary::bob("walk", 1.0f, 0.05f, 0.02f, 1.0f)}}});
    engine.stepFrames(15); // a quarter cycle: the bottom of the first step
    EXPECT_NEAR(y(camera), -0.05f, 1e-3);
    // Halfway through the cycle the camera is back at rest height; the second dip follows at three
    // quarters.
    engine.stepFrames(15);
    EXPECT_NEAR(y(camera), 0.0f, 1e-3);
    engine.stepFrames(15);
    EXPECT_NEAR(y(camera), -0.05f, 1e-3);
}

TEST_F(AnimatorTest, ChangeOfStateFadesFromTheOldPose) {
    animator->crossFade = 0.1f;
    animator->addState({"Up", {{0.0f, holdClip("up", 1.0f, true, AnimProperty::PositionY, 1.0f)}}});
    animator->addState({"Down", {{0.0f, holdClip("down", 1.0f, true, AnimProperty::PositionY, 0.0f)}}});
    // Three frames are only half the fade time, yet the pose is already at 1.0: the first state
    // has nothing to fade from.
    engine.stepFrames(3);
    ASSERT_NEAR(y(camera), 1.0f, 1e-6);
    animator->play("Down");
    engine.stepFrames(3); // 0.05 of the 0.1 s fade
    EXPECT_NEAR(y(camera), 0.5f, 1e-3);
    // Six frames complete the 0.1 s fade, so nothing of the old pose may remain.
    engine.stepFrames(3);
    EXPECT_NEAR(y(camera), 0.0f, 1e-6);
}

TEST_F(AnimatorTest, DisablingLeavesTheBasePose) {
    camera->transform().setLocalPosition({0.0f, 1.5f, 0.0f});
    animator->addState({"Dip", {{0.0f, holdClip("dip", 1.0f, true, AnimProperty::PositionY, -0.2f)}}});
    engine.step();
    ASSERT_NEAR(y(camera), 1.3f, 1e-6);
    // No step follows, so disabling itself must take the offset off: 1.3 goes back to 1.5 at once.
    animator->setEnabled(false);
    EXPECT_NEAR(y(camera), 1.5f, 1e-6);
}

} // namespace
