// The desktop keys and mouse beside the on-screen controls of the real player body.
#include "engine/core/Time.h"
#include "game/player/DesktopControls.h"
#include "game/player/StriderSit.h"
#include "tests/game/player/PlayerFixture.h"

namespace player_test {
namespace {

using glm::vec3;
using engine::KeyCode;
using MC = MoveConditions;

// Feeds key and mouse events to the real player and reads the outcome from its move condition,
// crouch flag, run lock and yaw. A test sends an event and then runs frames so that the player can
// pick it up. The joystick value, run lock and time scale are static, so what one step sets stays
// in force for the next.
class Desktop : public PlayerFixture {
protected:
    void press(KeyCode k) {
        input.keyDown(k);
        frame();
        input.keyUp(k);
        frame();
    }
};

TEST_F(Desktop, SpaceJumps) {
    spawn();
    const float ground = position().y;
    input.keyDown(KeyCode::Space);
    frame();
    EXPECT_EQ(heard.front(), MC::Jump);
    float top = ground;
    // The condition never becomes true, so all 40 steps run and top ends as the highest point
    // reached.
    e.stepUntil([&] {
        top = std::max(top, position().y);
        return false;
    }, 40);
    EXPECT_GT(top - ground, 0.5f);
    input.keyUp(KeyCode::Space);
}

TEST_F(Desktop, CAndLeftCtrlCrouchAndStandAgain) {
    for (KeyCode k : {KeyCode::C, KeyCode::LeftControl}) {
        // Each key gets a player of its own, at x 0 for C and x 10 for LeftControl; the used one
        // is switched off together with its canvas before the next is built.
        spawn(vec3(static_cast<float>(k == KeyCode::C ? 0 : 10), 0, 0));
        press(k);
        EXPECT_TRUE(rig.sit->isSit);
        seconds(1.0);
        EXPECT_FLOAT_EQ(movement->GetCharacterController()->height(), 1.0f);
        press(k);
        EXPECT_FALSE(rig.sit->isSit);
        rig.body->setActive(false);
        rig.controls.canvas->gameObject().setActive(false);
    }
}

TEST_F(Desktop, ShiftRunsOnlyWhilePushedForward) {
    spawn();
    struct Step {
        const char* what;
        bool shift, w;
        bool joystickForward;
        MC condition;
    } steps[] = {
        {"W walks", false, true, false, MC::Walk},
        {"Shift and W run", true, true, false, MC::Run},
        {"Shift alone stands", true, false, false, MC::Idle},
        {"Shift and the joystick run", true, false, true, MC::Run},
        {"the joystick alone walks", false, false, true, MC::Walk},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Inputs carry over between rows, so every row sets both keys and the joystick, releasing
        // what the row before held.
        auto set = [&](KeyCode k, bool down) {
            if (down) input.keyDown(k);
            else input.keyUp(k);
        };
        set(KeyCode::LeftShift, s.shift);
        set(KeyCode::W, s.w);
        Joystick::InputV = glm::vec2(0, s.joystickForward ? 1.0f : 0.0f);
        seconds(0.6);
        EXPECT_EQ(movement->moveCondition, s.condition);
        EXPECT_EQ(RunField::isLockRun(), s.condition == MC::Run);
    }
    // Crouched, Shift does not run.
    input.keyDown(KeyCode::LeftShift);
    Joystick::InputV = glm::vec2(0, 1);
    press(KeyCode::C);
    seconds(0.6);
    EXPECT_EQ(movement->moveCondition, MC::Walk);
    EXPECT_FALSE(RunField::isLockRun());
}

TEST_F(Desktop, TheRightMouseButtonHeldCapturesTheMouseAndLooks) {
    spawn();
    look(0.0f, 0.0f);
    // look() has just set both axes to zero, so this must come after it. Only MX is replaced; MY
    // stays at zero.
    platform::VirtualInput::setAxisSource("MX", [] { return DesktopControls::lookDrag().x; });
    const float startYaw = yaw();
    // Moving the mouse without the button turns nothing.
    for (int i = 0; i < 10; ++i) {
        input.mouseMotion({20, 0});
        frame();
    }
    EXPECT_NEAR(yaw(), startYaw, 1e-3f);
    EXPECT_FALSE(engine::Input::mouseCaptured());
    input.mouseDown(1);
    for (int i = 0; i < 10; ++i) {
        input.mouseMotion({20, 0});
        frame();
    }
    EXPECT_TRUE(engine::Input::mouseCaptured());
    seconds(0.5);
    // remainder folds the difference into -180 to 180: a left turn from 0 to 350 counts as -10 and
    // fails, where plain subtraction would give 350 and pass.
    EXPECT_GT(std::remainder(yaw() - startYaw, 360.0f), 1.0f) << "turned right";
    input.mouseUp(1);
    frame();
    frame();
    EXPECT_FALSE(engine::Input::mouseCaptured());
}

TEST_F(Desktop, KeysWaitWhileTheGameStandsStill) {
    spawn();
    engine::Time::setTimeScale(0.0f);
    frame();
    press(KeyCode::Space);
    press(KeyCode::C);
    EXPECT_FALSE(rig.sit->isSit);
    engine::Time::setTimeScale(1.0f);
    seconds(0.5);
    // The list may still be empty here, and front() needs an element, so the empty check comes
    // first.
    EXPECT_TRUE(heard.empty() || heard.front() != MC::Jump) << "a jump pressed in the pause happened on resume";
}

} // namespace
} // namespace player_test
