/*
 * Checks keyframe curves by sampling them at chosen times and comparing with values worked out by
 * hand. Most expected numbers come from the cubic Hermite formula on one segment, with s running
 * from 0 to 1 between two keys. The door-shaped curve is shared: one test samples it, another
 * rebuilds it key by key, and the last feeds it back into its own progress.
 */
#include "engine/anim/AnimationCurve.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

AnimationCurve doorCurve() { return AnimationCurve{{0.0f, 0.4f}, {0.5f, 0.55f}, {1.0f, 0.4f}}; }

TEST(AnimationCurve, DoorCurveEvaluatesAsHermiteSegmentsAndHoldsItsEnds) {
    struct Case {
        float t, v;
    };
    // With flat tangents a segment blends by 3s^2 - 2s^3. At t = 0.1, s is 0.2 and the weight 0.12
    // - 0.016 = 0.104.
    const Case cases[] = {{-1.0f, 0.4f}, {0.0f, 0.4f}, {0.25f, 0.475f}, {0.5f, 0.55f},
                          {0.75f, 0.475f}, {1.0f, 0.4f}, {3.0f, 0.4f}, {0.1f, 0.4f + 0.15f * 0.104f}};
    AnimationCurve c = doorCurve();
    for (const Case& k : cases) EXPECT_NEAR(c.evaluate(k.t), k.v, 1e-6) << "t = " << k.t;
}

TEST(AnimationCurve, TangentsAreScaledByTheSegmentLength) {
    struct Case {
        const char* name;
        AnimationCurve curve;
        float t, v;
    };
    const Case cases[] = {
        // (s^3 - 2s^2 + s) o0 d + (-2s^3 + 3s^2) p1 at s = 0.5: 0.125 * 2 + 0.5
        {"out-tangent", AnimationCurve{{0.0f, 0.0f, 0.0f, 2.0f}, {1.0f, 1.0f, 0.0f, 0.0f}}, 0.5f, 0.75f},
        // over a segment of length 2: 0.125 * 1 * 2 + (-0.125) * (-1) * 2 = 0.5
        {"long segment", AnimationCurve{{0.0f, 0.0f, 0.0f, 1.0f}, {2.0f, 0.0f, -1.0f, 0.0f}}, 1.0f, 0.5f},
        {"in-tangent only", AnimationCurve{{0.0f, 0.0f}, {1.0f, 0.0f, 4.0f, 0.0f}}, 0.5f, -0.5f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve.evaluate(c.t), c.v, 1e-6) << c.name;
}

TEST(AnimationCurve, LinearAndConstantHelpers) {
    // The line runs from (1, 2) to (3, 6), so its slope is 2; outside that span the end values
    // hold.
    AnimationCurve line = AnimationCurve::linear(1.0f, 2.0f, 3.0f, 6.0f);
    for (float t : {1.0f, 1.5f, 2.0f, 2.9f}) EXPECT_NEAR(line.evaluate(t), 2.0f + 2.0f * (t - 1.0f), 1e-5) << t;
    EXPECT_FLOAT_EQ(line.evaluate(0.0f), 2.0f);
    EXPECT_FLOAT_EQ(line.evaluate(9.0f), 6.0f);
    AnimationCurve flat = AnimationCurve::constant(0.0f, 1.0f, 3.5f);
    for (float t : {-1.0f, 0.3f, 0.7f, 5.0f}) EXPECT_FLOAT_EQ(flat.evaluate(t), 3.5f);
}

TEST(AnimationCurve, NoKeysGiveZeroAndOneKeyItsValue) {
    EXPECT_FLOAT_EQ(AnimationCurve().evaluate(0.5f), 0.0f);
    AnimationCurve one;
    one.addKey(2.0f, 7.0f);
    EXPECT_FLOAT_EQ(one.evaluate(-5.0f), 7.0f);
    EXPECT_FLOAT_EQ(one.evaluate(5.0f), 7.0f);
}

TEST(AnimationCurve, KeysAddedOutOfOrderAreSortedAndASameTimeKeyReplaces) {
    AnimationCurve c;
    c.addKey(1.0f, 0.4f);
    c.addKey(0.0f, 0.4f);
    // addKey returns the key's index in time order: 0.5 lands between 0 and 1. Adding the same
    // time again keeps the index and swaps the value.
    EXPECT_EQ(c.addKey(0.5f, 9.0f), 1);
    EXPECT_EQ(c.addKey(0.5f, 0.55f), 1);
    ASSERT_EQ(c.keys().size(), 3u);
    EXPECT_FLOAT_EQ(c.duration(), 1.0f);
    EXPECT_NEAR(c.evaluate(0.25f), 0.475f, 1e-6);
}

// The hinged-part swing adds step length x multiplier x curve(progress) each physics step.
TEST(AnimationCurve, DefaultDoorSwingTakesAbout54PhysicsSteps) {
    AnimationCurve c = doorCurve();
    float openTime = 0.0f;
    int steps = 0;
    // The curve stays at 0.4 or above, so each pass adds at least 0.016 and the loop ends; a curve
    // starting at zero would never leave progress 0.
    while (openTime < 1.0f) {
        openTime += 0.02f * 2.0f * c.evaluate(openTime);
        ++steps;
    }
    EXPECT_NEAR(steps, 54, 1);
}

} // namespace
