/*
 * Runs an Odometer inside a real Engine: a test sets rawValue, steps frames and reads the drums
 * back as digits and roll fractions, highest place first. The first step shows rawValue at once,
 * while a later change rolls in over many frames.
 */
#include "platform/hud_kit/Odometer.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using platform::Odometer;

namespace {
struct Reading {
    std::vector<int> digits;
    std::vector<float> rolls;
};
Reading read(const Odometer& o) {
    Reading r;
    for (int i = 0; i < o.integerDigits + o.decimalDigits; ++i) {
        r.digits.push_back(o.drum(i).digit);
        r.rolls.push_back(o.drum(i).roll);
    }
    return r;
}
} // namespace

TEST(Odometer, DrumsShowTheTotalAndOnlyTurnOverWhenTheLowerOnesPassNine) {
    engine::Engine e;
    auto* o = e.createObject("odo")->addComponent<Odometer>();
    o->rawValue = 12.34f; // 12.3 and a bit: the tenths drum is 40 % of the way to 4
    e.step();
    Reading r = read(*o);
    EXPECT_EQ(r.digits, (std::vector<int>{0, 0, 0, 1, 2, 3}));
    EXPECT_NEAR(r.rolls[5], 0.4f, 1e-3f);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.rolls[static_cast<std::size_t>(i)], 0.0f) << i;

    o->rawValue = 19.95f; // tenths half way from 9 to 0: the units and tens drums turn with it (19 -> 20)
    e.stepFrames(300);
    r = read(*o);
    // The digits still read 19.9 at half a turn; the turn itself shows in the rolls alone.
    EXPECT_EQ(r.digits, (std::vector<int>{0, 0, 0, 1, 9, 9}));
    EXPECT_NEAR(r.rolls[5], 0.5f, 1e-3f);
    EXPECT_NEAR(r.rolls[4], 0.5f, 1e-3f);
    EXPECT_NEAR(r.rolls[3], 0.5f, 1e-3f);
    EXPECT_EQ(r.rolls[2], 0.0f) << "the hundreds wait for 99.9";
}

TEST(Odometer, AJumpOfTheTotalRollsTheDrumsRatherThanSnapping) {
    engine::Engine e;
    auto* o = e.createObject("odo")->addComponent<Odometer>();
    // Settles the display on the starting value. Without this step the jump would be the first
    // value and show at once.
    e.step();
    o->rawValue = 100.0f;
    e.step();
    EXPECT_GT(o->shownValue(), 0.0);
    EXPECT_LT(o->shownValue(), 100.0);
    e.stepFrames(600);
    EXPECT_DOUBLE_EQ(o->shownValue(), 100.0);
}
