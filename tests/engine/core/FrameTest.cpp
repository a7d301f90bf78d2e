/*
 * Drives an Engine through whole frames and checks how many per-frame and physics steps come out
 * and what the clock reads afterwards. Small components and a subsystem count their own calls, so
 * each count can be compared with the number of frames fed in. stepFrames advances 1/60 s a frame
 * and physics advances 0.02 s a step, so six frames carry five physics steps. Time is read through
 * static functions, so the tests build their Engine before touching it.
 */
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Counter : Component {
    int frames = 0, steps = 0;
    // Starts at a value no step can have, so a fixedUpdate that never ran fails the 0.02 check.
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
    // 60 frames of 1/60 s make 1 s, and 1 / 0.02 gives 50 steps.
    e.stepFrames(60);
    EXPECT_EQ(e.time().physicsSteps, 50);
    EXPECT_EQ(probe.steps, 50);
    EXPECT_EQ(c->frames, 60) << "a component made before the first frame updates from frame 1";
    EXPECT_FLOAT_EQ(c->stepDelta, 0.02f) << "frame time inside a physics step reads the step";
    EXPECT_NEAR(Time::time(), 1.0, 1e-6);
    // 600 frames in all make 10 s, or 500 steps; rounding error that built up frame by frame would
    // show here as a step too few or too many.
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
    // The first ten frames gave 8 steps with about 0.0067 s left over. Six more frames add 0.1 s,
    // so the total crosses exactly 5 further step boundaries.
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
    // The 2 s frame is cut to 0.333 s, and 0.333 / 0.02 = 16.7, so 16 whole steps run.
    e.frame(2.0);
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 3.0f, 1e-6f);
    EXPECT_EQ(e.time().physicsSteps, 16);
}

TEST(Frame, StepUntilStopsWhenThePredicateHolds) {
    Engine e;
    // The second argument limits the frames run. The count is still 7 afterwards, so no extra
    // frame runs once the predicate holds.
    EXPECT_TRUE(e.stepUntil([] { return Time::frameCount() == 7; }, 100));
    EXPECT_EQ(Time::frameCount(), 7);
    EXPECT_FALSE(e.stepUntil([] { return false; }, 5));
}

namespace {

// Each class counts the repeating steps it overrides; however an override is declared, the
// engine must call it.
struct Steps {
    int update = 0, fixed = 0, late = 0;
};

class PublicSteps : public Component {
public:
    explicit PublicSteps(Steps& s) : s_(s) {}
    void update() override { ++s_.update; }
    void fixedUpdate() override { ++s_.fixed; }
    void lateUpdate() override { ++s_.late; }
    Steps& s_;
};

class ProtectedLate : public Component {
public:
    explicit ProtectedLate(Steps& s) : s_(s) {}

protected:
    void lateUpdate() override { ++s_.late; }
    Steps& s_;
};

class PrivateFixed : public Component {
public:
    explicit PrivateFixed(Steps& s) : s_(s) {}

private:
    void fixedUpdate() override { ++s_.fixed; }
    Steps& s_;
};

// Overrides nothing itself; its base does.
class InheritsUpdate : public PublicSteps {
public:
    using PublicSteps::PublicSteps;
};

} // namespace

TEST(Frame, EveryOverriddenStepRunsWhateverItsAccess) {
    Engine e;
    Steps pub, prot, priv, inherited;
    GameObject* o = e.createObject("o");
    o->addComponent<PublicSteps>(pub);
    o->addComponent<ProtectedLate>(prot);
    o->addComponent<PrivateFixed>(priv);
    o->addComponent<InheritsUpdate>(inherited);
    e.stepFrames(6); // 5 physics steps
    struct Case {
        const char* name;
        const Steps& got;
        Steps want;
    };
    // Wanted counts are in the order update, fixed, late; a step that the class does not override
    // stays at 0.
    const Case cases[] = {
        {"public", pub, {6, 5, 6}},
        {"protected", prot, {0, 0, 6}},
        {"private", priv, {0, 5, 0}},
        {"inherited", inherited, {6, 5, 6}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got.update, c.want.update) << c.name;
        EXPECT_EQ(c.got.fixed, c.want.fixed) << c.name;
        EXPECT_EQ(c.got.late, c.want.late) << c.name;
    }
}
