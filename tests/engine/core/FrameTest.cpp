#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Counter : Component {
    int frames = 0, steps = 0;
    float stepDelta = -1.0f;
    void update() override { ++frames; }
    void fixedUpdate() override {
        ++steps;
        stepDelta = Time::deltaTime();
    }
};

// Counts physics steps as a subsystem would see them.
struct StepProbe : Subsystem {
    int steps = 0;
    void physicsStep(float) override { ++steps; }
};

} // namespace

TEST(Frame, SixtyFramesMakeFiftyPhysicsSteps) {
    Engine e;
    StepProbe probe;
    e.addSubsystem(&probe);
    auto* c = e.createObject("c")->addComponent<Counter>();
    e.stepFrames(60);
    EXPECT_EQ(e.time().physicsSteps, 50);
    EXPECT_EQ(probe.steps, 50);
    EXPECT_EQ(c->frames, 60) << "a component made before the first frame updates from frame 1";
    EXPECT_FLOAT_EQ(c->stepDelta, 0.02f) << "frame time inside a physics step reads the step";
    EXPECT_NEAR(Time::time(), 1.0, 1e-6);
    e.stepFrames(540);
    EXPECT_EQ(e.time().physicsSteps, 500) << "no drift over ten seconds";
}

TEST(Frame, TimeScaleZeroStopsPhysicsAndGameTimeButNotPerFrameSteps) {
    Engine e;
    auto* c = e.createObject("c")->addComponent<Counter>();
    e.stepFrames(10);
    int steps = c->steps;
    double t = Time::time();
    Time::setTimeScale(0.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    e.stepFrames(30);
    EXPECT_EQ(c->steps, steps);
    EXPECT_DOUBLE_EQ(Time::time(), t);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_GT(Time::unscaledDeltaTime(), 0.0f);
    EXPECT_EQ(c->frames, 40);
    Time::setTimeScale(1.0f);
    e.stepFrames(6);
    EXPECT_EQ(c->steps, steps + 5);
}

TEST(Frame, TimeScaleChangeCountsFromTheNextFrame) {
    Engine e;
    e.stepFrames(3);
    double before = Time::time();
    Time::setTimeScale(0.5f);
    EXPECT_DOUBLE_EQ(Time::time(), before);
    e.step();
    EXPECT_NEAR(Time::time() - before, 0.5 / 60.0, 1e-9);
}

TEST(Frame, FrameTimeIsCappedAtOneThirdSecond) {
    Engine e;
    e.frame(2.0);
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 3.0f, 1e-6f);
    EXPECT_EQ(e.time().physicsSteps, 16);
}

TEST(Frame, StepUntilStopsWhenThePredicateHolds) {
    Engine e;
    EXPECT_TRUE(e.stepUntil([] { return Time::frameCount() == 7; }, 100));
    EXPECT_EQ(Time::frameCount(), 7);
    EXPECT_FALSE(e.stepUntil([] { return false; }, 5));
}
