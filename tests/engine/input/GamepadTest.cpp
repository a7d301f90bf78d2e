#include "engine/input/Gamepad.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

#include <functional>
#include <gtest/gtest.h>

using engine::Gamepad;
using engine::PadAxis;
using engine::PadButton;

namespace {

class GamepadTest : public ::testing::Test {
protected:
    engine::Engine e;
    engine::Input input{e};
    Gamepad pad{e};
};

} // namespace

TEST_F(GamepadTest, SticksHaveARoundDeadZoneAndTriggersASmallOne) {
    struct Case {
        PadAxis x, y;
        glm::vec2 raw;
        glm::vec2 expected;
    };
    const float z = Gamepad::kStickDeadZone;
    const Case cases[] = {
        {PadAxis::LeftX, PadAxis::LeftY, {0.15f, 0.0f}, {0, 0}},                       // resting drift
        {PadAxis::LeftX, PadAxis::LeftY, {0.13f, 0.13f}, {0, 0}},                      // drift on a diagonal
        {PadAxis::LeftX, PadAxis::LeftY, {1.0f, 0.0f}, {1, 0}},
        {PadAxis::RightX, PadAxis::RightY, {0.0f, -1.0f}, {0, -1}},
        {PadAxis::RightX, PadAxis::RightY, {0.0f, (1 + z) / 2}, {0, 0.5f}},            // half way past the zone
        {PadAxis::LeftX, PadAxis::LeftY, {0.9f, 0.9f}, {0.70710678f, 0.70710678f}},   // a corner reads no more than 1
    };
    for (const Case& c : cases) {
        pad.axisMotion(0, c.x, c.raw.x);
        pad.axisMotion(0, c.y, c.raw.y);
        e.step();
        glm::vec2 got{Gamepad::axis(c.x), Gamepad::axis(c.y)};
        EXPECT_NEAR(got.x, c.expected.x, 1e-4f) << c.raw.x << "," << c.raw.y;
        EXPECT_NEAR(got.y, c.expected.y, 1e-4f) << c.raw.x << "," << c.raw.y;
    }
    const std::pair<float, float> triggers[] = {{0.03f, 0.0f}, {1.0f, 1.0f}, {0.525f, 0.5f}};
    for (auto [raw, expected] : triggers) {
        pad.axisMotion(0, PadAxis::RightTrigger, raw);
        e.step();
        EXPECT_NEAR(Gamepad::axis(PadAxis::RightTrigger), expected, 1e-4f) << raw;
    }
}

TEST_F(GamepadTest, APressLastsOneFrameAndOneWithinAFrameStillShowsDownAndUp) {
    pad.buttonDown(0, PadButton::A);
    EXPECT_FALSE(Gamepad::getButtonDown(PadButton::A)) << "events take effect at the next frame";
    e.step();
    EXPECT_TRUE(Gamepad::getButtonDown(PadButton::A));
    EXPECT_TRUE(Gamepad::getButton(PadButton::A));
    EXPECT_TRUE(Gamepad::connected()) << "input from a pad shows it is there";
    e.step();
    EXPECT_FALSE(Gamepad::getButtonDown(PadButton::A));
    EXPECT_TRUE(Gamepad::getButton(PadButton::A));
    pad.buttonUp(0, PadButton::A);
    e.step();
    EXPECT_TRUE(Gamepad::getButtonUp(PadButton::A));
    EXPECT_FALSE(Gamepad::getButton(PadButton::A));

    pad.buttonDown(0, PadButton::Start);
    pad.buttonUp(0, PadButton::Start);
    e.step();
    EXPECT_TRUE(Gamepad::getButtonDown(PadButton::Start)) << "a quick tap is not lost";
    EXPECT_TRUE(Gamepad::getButtonUp(PadButton::Start));
    EXPECT_FALSE(Gamepad::getButton(PadButton::Start));
    EXPECT_FALSE(Gamepad::getButton(PadButton::None));
}

TEST_F(GamepadTest, TwoPadsShareOneStateAndAPadPulledOutLetsGoOfItsPartOnly) {
    pad.connect(1);
    pad.connect(2);
    pad.buttonDown(1, PadButton::X);
    pad.buttonDown(2, PadButton::X);
    pad.axisMotion(1, PadAxis::RightTrigger, 1.0f);
    pad.axisMotion(2, PadAxis::RightTrigger, 0.5f);
    pad.axisMotion(2, PadAxis::LeftX, -1.0f);
    e.step();
    EXPECT_FLOAT_EQ(Gamepad::axis(PadAxis::RightTrigger), 1.0f) << "the pad pushing furthest";
    pad.buttonUp(1, PadButton::X);
    e.step();
    EXPECT_TRUE(Gamepad::getButton(PadButton::X)) << "the other pad still holds it";
    EXPECT_FALSE(Gamepad::getButtonUp(PadButton::X));

    pad.disconnect(1);
    e.step();
    EXPECT_TRUE(Gamepad::connected());
    EXPECT_NEAR(Gamepad::axis(PadAxis::RightTrigger), 0.47368f, 1e-4f) << "pad 2's half press is left";
    EXPECT_FLOAT_EQ(Gamepad::leftStick().x, -1.0f);

    pad.disconnect(2);
    e.step();
    EXPECT_FALSE(Gamepad::connected());
    EXPECT_TRUE(Gamepad::getButtonUp(PadButton::X)) << "pulled out, it lets go";
    EXPECT_FALSE(Gamepad::getButton(PadButton::X));
    EXPECT_EQ(Gamepad::axis(PadAxis::RightTrigger), 0.0f);
    EXPECT_EQ(Gamepad::leftStick(), glm::vec2(0.0f));
}

TEST_F(GamepadTest, ReleaseAllLetsGoButKeepsThePadsConnected) {
    pad.connect(4);
    pad.buttonDown(4, PadButton::LeftShoulder);
    pad.axisMotion(4, PadAxis::LeftTrigger, 1.0f);
    e.step();
    pad.releaseAll();
    e.step();
    EXPECT_TRUE(Gamepad::connected());
    EXPECT_TRUE(Gamepad::getButtonUp(PadButton::LeftShoulder));
    EXPECT_EQ(Gamepad::axis(PadAxis::LeftTrigger), 0.0f);
}

TEST_F(GamepadTest, InUseFromThePadsFirstMoveUntilTheNextTouchOrClick) {
    struct Step {
        const char* what;
        std::function<void()> act;
        bool inUse;
    };
    const Step steps[] = {
        {"plugged in", [&] { pad.connect(0); }, false},
        {"a stick resting in its dead zone", [&] { pad.axisMotion(0, PadAxis::LeftX, 0.1f); }, false},
        {"a button", [&] { pad.buttonDown(0, PadButton::B); }, true},
        {"a finger down", [&] { input.touchDown(0, {10, 10}); }, false},
        {"the finger held, the button still held", [] {}, false},
        {"a stick pushed", [&] { pad.axisMotion(0, PadAxis::RightY, 1.0f); }, true},
        {"the finger moved", [&] { input.touchMove(0, {40, 10}); }, true},
        {"a mouse click", [&] { input.mouseDown(0); }, false},
        {"the stick held where it was", [] {}, false},
        {"the stick let go and pushed again", [&] { pad.axisMotion(0, PadAxis::RightY, 0.0f); }, false},
        {"pushed", [&] { pad.axisMotion(0, PadAxis::RightY, -1.0f); }, true},
        {"pulled out", [&] { pad.disconnect(0); }, false},
    };
    for (const Step& s : steps) {
        s.act();
        e.step();
        EXPECT_EQ(Gamepad::inUse(), s.inUse) << s.what;
    }
}
