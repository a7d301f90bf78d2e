// Tilt steering's axis: the angle a phone held like a wheel has turned since calibration, at
// the angles players hold phones, with its dead zone and sensitivity.
#include "platform/virtual_input/TiltAxis.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using platform::TiltAxis;

constexpr float kG = 9.81f;
constexpr float kRad = 3.14159265f / 180.0f;

// What the accelerometer reads on a phone held in landscape, its top to the right, leaned back
// by `recline` degrees from upright and turned clockwise by `turn` degrees like a wheel.
glm::vec3 held(float recline, float turn) {
    // Upright and unturned, the pull an accelerometer at rest reads (upwards) lies along the
    // phone's -x (its right edge, +x, points down); a turn rotates it in the screen's plane, and leaning
    // back moves part of it out of the screen.
    const float inPlane = kG * std::cos(recline * kRad), outOf = kG * std::sin(recline * kRad);
    const float a = 3.14159265f + turn * kRad;
    return {inPlane * std::cos(a), inPlane * std::sin(a), outOf};
}

TEST(TiltAxis, MeasuresTheTurnFromWhereverThePhoneWasHeldAtCalibration) {
    struct Case {
        float recline, startTurn, turn;
    };
    const Case cases[] = {
        {0, 0, 10},     {0, 0, -10},    {30, 0, 20},  {60, 0, -25}, // upright, leaned back, far back
        {45, 15, 10},   {45, -20, -10}, // calibrated already turned: the turn counts from there
        {20, 170, 20},  // across the half-turn seam of the angle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "recline " << c.recline << " start " << c.startTurn << " turn " << c.turn);
        TiltAxis axis;
        ASSERT_TRUE(axis.calibrate(held(c.recline, c.startTurn)));
        EXPECT_NEAR(axis.degrees(held(c.recline, c.startTurn)), 0.0f, 1e-3f);
        EXPECT_NEAR(axis.degrees(held(c.recline, c.startTurn + c.turn)), c.turn, 1e-2f);
        EXPECT_EQ(axis.steer(held(c.recline, c.startTurn + c.turn), 1.0f) > 0.0f, c.turn > 0.0f) << "clockwise steers right";
    }
}

TEST(TiltAxis, SteersPastTheDeadZoneUpToFullLockWhichSensitivityBringsCloser) {
    struct Case {
        float turn, sensitivity, steer;
    };
    const Case cases[] = {
        {0, 1, 0},     {2.9f, 1, 0},   {-2.9f, 1, 0},   // inside the dead zone
        {16.5f, 1, 0.5f}, {-16.5f, 1, -0.5f},           // half way from the dead zone to 30 degrees
        {30, 1, 1},    {50, 1, 1},     {-80, 1, -1},    // full lock and past it
        {9, 2, 0.5f},  {15, 2, 1},                      // twice as sensitive: full lock at 15
        {30, 0.5f, 27.0f / 57.0f},                      // half as sensitive: full lock at 60
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "turn " << c.turn << " sensitivity " << c.sensitivity);
        TiltAxis axis;
        ASSERT_TRUE(axis.calibrate(held(30, 0)));
        EXPECT_NEAR(axis.steer(held(30, c.turn), c.sensitivity), c.steer, 1e-3f);
    }
}

TEST(TiltAxis, AFlatPhoneOrNoReadingGivesNoAngleAndNoCalibration) {
    TiltAxis axis;
    EXPECT_FALSE(axis.calibrate(glm::vec3(0.0f))) << "no reading yet";
    EXPECT_FALSE(axis.calibrate(held(85, 0))) << "lying nearly flat";
    EXPECT_FALSE(axis.calibrated());
    EXPECT_EQ(axis.steer(held(30, 40), 1.0f), 0.0f) << "uncalibrated, nothing steers";
    ASSERT_TRUE(axis.calibrate(held(30, 0)));
    EXPECT_EQ(axis.steer(held(88, 40), 1.0f), 0.0f) << "laid flat while driving: straight on";
}

} // namespace
