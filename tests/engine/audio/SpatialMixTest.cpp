/*
 * Checks the two pure functions behind positional sound, without engine or device: linearRolloff
 * turns a distance into a gain, and spatialMix blends that gain and the direction with flat sound
 * coming from straight ahead.
 */
#include "engine/audio/SpatialMix.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(LinearRolloff, FullInsideMinimumSilentPastMaximumStraightBetween) {
    struct Case {
        float distance, expected;
    };
    // Between 1 and 20 the gain is (20 - distance) / 19: 2.9 gives 17.1 / 19 = 0.9.
    const Case cases[] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {2.9f, 0.9f}, {10.5f, 0.5f}, {18.1f, 0.1f}, {20.0f, 0.0f}, {80.0f, 0.0f}};
    for (const Case& c : cases) EXPECT_NEAR(linearRolloff(c.distance, 1.0f, 20.0f), c.expected, 1e-5) << c.distance;
}

TEST(LinearRolloff, MaximumNotBeyondMinimumIsAHardEdge) {
    // With no range to fall across, the minimum alone decides: full up to and including it, silent
    // beyond.
    EXPECT_FLOAT_EQ(linearRolloff(2.0f, 2.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(linearRolloff(2.1f, 2.0f, 2.0f), 0.0f);
    EXPECT_FLOAT_EQ(linearRolloff(3.0f, 5.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(linearRolloff(6.0f, 5.0f, 1.0f), 0.0f);
}

TEST(SpatialMix, BlendMixesFlatAndPositionalSound) {
    struct Case {
        const char* name;
        glm::vec3 offset;
        float blend;
        float gain;
        glm::vec3 direction;
    };
    // At half blend the gain is halfway between 1 and the roll-off (0.5 gives 0.75), and the
    // direction is the normalised midpoint of ahead and the source. Straight behind, that midpoint
    // is zero and has no direction, so up is expected, which favours neither side.
    const Case cases[] = {
        {"flat ignores distance and direction", {15.0f, 0.0f, 0.0f}, 0.0f, 1.0f, {0.0f, 0.0f, 1.0f}},
        {"3D rolls off and points at the source", {10.5f, 0.0f, 0.0f}, 1.0f, 0.5f, {1.0f, 0.0f, 0.0f}},
        {"half way halves the roll-off", {10.5f, 0.0f, 0.0f}, 0.5f, 0.75f, {0.70710678f, 0.0f, 0.70710678f}},
        {"blend above 1 counts as 1", {0.0f, 0.0f, -30.0f}, 3.0f, 0.0f, {0.0f, 0.0f, -1.0f}},
        {"at the listener: full and ahead", {0.0f, 0.0f, 0.0f}, 1.0f, 1.0f, {0.0f, 0.0f, 1.0f}},
        {"half blended straight behind: centred", {0.0f, 0.0f, -1.0f}, 0.5f, 1.0f, {0.0f, 1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpatialMix m = spatialMix(c.offset, c.blend, 1.0f, 20.0f);
        EXPECT_NEAR(m.gain, c.gain, 1e-5);
        EXPECT_NEAR(m.direction.x, c.direction.x, 1e-5);
        EXPECT_NEAR(m.direction.y, c.direction.y, 1e-5);
        EXPECT_NEAR(m.direction.z, c.direction.z, 1e-5);
    }
}

} // namespace
