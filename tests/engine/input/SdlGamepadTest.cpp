// SdlInput with a pad: SDL's virtual joystick, announced as a game controller, plugged in and
// pulled out as a real one would be.
#include "engine/core/Engine.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "tests/support/VirtualPad.h"

#include <SDL.h>
#include <gtest/gtest.h>

using engine::Gamepad;
using engine::PadAxis;
using engine::PadButton;

namespace {

class SdlGamepadTest : public ::testing::Test {
protected:
    // One frame as the game runs it: SDL's events pumped, then the frame.
    void frame() {
        // Pumping comes first so that a change made on the virtual pad just before frame() already
        // counts in this step. The tests check one-frame states such as getButtonDown straight
        // afterwards, and one step more would lose them.
        sdl.pump();
        e.step();
    }

    // Declaration order matters here: input and pad are built on e, and sdl on input, so each must
    // come after what it refers to. Destruction runs the other way round, with sdl going first and
    // e last.
    engine::Engine e;
    engine::Input input{e};
    Gamepad pad{e};
    engine::SdlInput sdl{input};
};

} // namespace

TEST_F(SdlGamepadTest, APadPluggedInIsOpenedAndItsButtonsMapByName) {
    testing_support::VirtualPad v;
    ASSERT_TRUE(v.attached()) << SDL_GetError();
    frame();
    ASSERT_TRUE(Gamepad::connected()) << "the controller-added event opened it";
    const std::pair<SDL_GameControllerButton, PadButton> cases[] = {
        {SDL_CONTROLLER_BUTTON_A, PadButton::A},
        {SDL_CONTROLLER_BUTTON_B, PadButton::B},
        {SDL_CONTROLLER_BUTTON_X, PadButton::X},
        {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
        {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
        {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, PadButton::LeftStick},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DpadRight},
    };
    // Each button goes through a whole press and release on its own, one frame for each, so the
    // down and the up are both read in the very frame they happen.
    for (auto [sdlButton, expected] : cases) {
        v.button(sdlButton, true);
        frame();
        EXPECT_TRUE(Gamepad::getButtonDown(expected)) << SDL_GameControllerGetStringForButton(sdlButton);
        // Walks all values below Count to show that one SDL button sets one PadButton and no
        // other. A table with two entries swapped or doubled would fail here.
        for (int other = 0; other < static_cast<int>(PadButton::Count); ++other) {
            if (static_cast<PadButton>(other) == expected) continue;
            EXPECT_FALSE(Gamepad::getButton(static_cast<PadButton>(other)))
                << SDL_GameControllerGetStringForButton(sdlButton) << " also reads as " << other;
        }
        // The release has to happen before the next case, or this button would still be held and
        // the next case's check of the others would fail.
        v.button(sdlButton, false);
        frame();
        EXPECT_TRUE(Gamepad::getButtonUp(expected)) << SDL_GameControllerGetStringForButton(sdlButton);
    }
}

TEST_F(SdlGamepadTest, SticksReadYUpAndTriggersFromZero) {
    testing_support::VirtualPad v;
    ASSERT_TRUE(v.attached()) << SDL_GetError();
    frame();
    struct Case {
        SDL_GameControllerAxis axis;
        Sint16 raw;
        PadAxis read;
        float expected;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, PadAxis::LeftY, 1.0f}, // pushed away from the player
        {SDL_CONTROLLER_AXIS_LEFTY, 32767, PadAxis::LeftY, -1.0f},
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, PadAxis::LeftX, 1.0f},
        {SDL_CONTROLLER_AXIS_RIGHTX, -32768, PadAxis::RightX, -1.0f},
        {SDL_CONTROLLER_AXIS_RIGHTY, 32767, PadAxis::RightY, -1.0f},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, PadAxis::RightTrigger, 1.0f},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, PadAxis::LeftTrigger, 1.0f},
    };
    for (const Case& c : cases) {
        v.axis(c.axis, c.raw);
        frame();
        // The tolerance leaves the divisor open: 32767 / 32768 is about 0.99997, only 0.00003
        // short of 1, while 32767 / 32767 is exactly 1.
        EXPECT_NEAR(Gamepad::axis(c.read), c.expected, 1e-3f) << SDL_GameControllerGetStringForAxis(c.axis) << " " << c.raw;
        // Rest is a different raw value for the two kinds of axis: a stick centres at 0, while a
        // released trigger sits at the bottom of its range, -32768. The comparison works because
        // SDL numbers both triggers after the four stick axes.
        v.axis(c.axis, c.axis >= SDL_CONTROLLER_AXIS_TRIGGERLEFT ? -32768 : 0);
        frame();
        EXPECT_EQ(Gamepad::axis(c.read), 0.0f) << SDL_GameControllerGetStringForAxis(c.axis) << " back at rest";
    }
}

TEST_F(SdlGamepadTest, APadPulledOutWhileHeldLetsGoAndAnotherPluggedInWorks) {
    {
        // The pad lives only inside these braces, and its destructor is what pulls it out.
        testing_support::VirtualPad v;
        ASSERT_TRUE(v.attached()) << SDL_GetError();
        frame();
        v.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
        v.button(SDL_CONTROLLER_BUTTON_A, true);
        frame();
        ASSERT_FLOAT_EQ(Gamepad::axis(PadAxis::RightTrigger), 1.0f);
        ASSERT_TRUE(Gamepad::inUse());
    } // pulled out with the trigger and A held
    // The removal is only an SDL event until a frame pumps it, so the checks need this frame.
    frame();
    EXPECT_FALSE(Gamepad::connected());
    EXPECT_FALSE(Gamepad::inUse());
    EXPECT_EQ(Gamepad::axis(PadAxis::RightTrigger), 0.0f) << "no trigger stays pressed";
    // The test never released A, so this up comes from the removal itself. Game code waiting for a
    // release still gets one.
    EXPECT_TRUE(Gamepad::getButtonUp(PadButton::A));
    EXPECT_FALSE(Gamepad::getButton(PadButton::A));

    testing_support::VirtualPad again;
    ASSERT_TRUE(again.attached()) << SDL_GetError();
    frame();
    EXPECT_TRUE(Gamepad::connected());
    again.button(SDL_CONTROLLER_BUTTON_B, true);
    frame();
    EXPECT_TRUE(Gamepad::getButtonDown(PadButton::B));
}

TEST_F(SdlGamepadTest, LosingTheWindowsFocusLetsGoOfThePad) {
    testing_support::VirtualPad v;
    ASSERT_TRUE(v.attached()) << SDL_GetError();
    frame();
    v.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    frame();
    ASSERT_FLOAT_EQ(Gamepad::axis(PadAxis::LeftTrigger), 1.0f);
    // The event is made by hand and given straight to handle(), and the step follows without a
    // pump. The trigger is still held on the virtual pad, so the zero below comes from the focus
    // loss and not from a release.
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    sdl.handle(lost);
    e.step();
    EXPECT_EQ(Gamepad::axis(PadAxis::LeftTrigger), 0.0f);
    EXPECT_TRUE(Gamepad::connected());
}
