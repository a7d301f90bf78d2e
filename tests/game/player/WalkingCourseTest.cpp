// The player on a small roadside course built from the real templates, played only with
// injected touches on the on-screen controls: walk 20 m, jump, crouch under the fallen
// billboard, stand, climb the water tower's ladder.
#include "content/player/Climbables.h"
#include "game/player/StriderLadderMovement.h"
#include "game/player/StriderSit.h"
#include "tests/game/player/PlayerFixture.h"

#include <algorithm>

namespace player_test {
namespace {

using glm::vec2;
using glm::vec3;
using MC = MoveConditions;

class WalkingCourse : public PlayerFixture {
protected:
    // Screen points of the template's controls, once spawned.
    vec2 stick() const { return centreOf(rig.controls.joystick); }
    vec2 jump() const { return centreOf(rig.controls.jumpButton); }
    vec2 crouch() const { return centreOf(rig.controls.crouchButton); }
    vec2 field() const { return centreOf(rig.controls.runField); }

    void tap(int finger, vec2 p) {
        input.touchDown(finger, p);
        frame();
        input.touchUp(finger, p);
        frame();
    }
    // Finger 0 on the joystick, pushed forward by the given share of its radius.
    void push(float forward) {
        input.touchMove(0, stick() + vec2(0.0f, 160.0f * forward));
        frame();
    }
};

TEST_F(WalkingCourse, WalkJumpCrouchUnderAndClimbWithTouchesOnly) {
    content::buildLowBillboard(e, vec3(0, 0, 23), 0.0f);
    content::buildWaterTower(e, vec3(0, 0, 30), 90.0f); // the ladder faces the player, at z 27.35
    spawn();

    // Walk 20 m ahead.
    input.touchDown(0, stick());
    frame();
    push(1.0f);
    ASSERT_TRUE(e.stepUntil([&] { return position().z >= 20.0f; }, 60 * 10));
    EXPECT_EQ(movement->moveCondition, MC::Walk);
    EXPECT_NEAR(position().x, 0.0f, 0.01f);

    // Jump while walking on.
    heard.clear();
    float ground = position().y;
    tap(1, jump());
    float top = ground;
    ASSERT_TRUE(e.stepUntil([&] {
        top = std::max(top, position().y);
        return movement->moveCondition == MC::Walk;
    }, 120));
    EXPECT_GT(top - ground, 0.5f);
    EXPECT_EQ(heard, (std::vector<MC>{MC::Jump, MC::Fall, MC::Fell, MC::Walk}));

    // Crouch before the billboard, pass under it, stand up once clear.
    tap(1, crouch());
    EXPECT_TRUE(rig.sit->isSit);
    ASSERT_TRUE(e.stepUntil([&] { return position().z >= 23.0f; }, 60 * 10));
    tap(1, crouch());
    EXPECT_TRUE(rig.sit->isSit); // the board is overhead
    ASSERT_TRUE(e.stepUntil([&] { return position().z >= 24.3f; }, 60 * 10));
    tap(1, crouch());
    EXPECT_FALSE(rig.sit->isSit);

    // On into the ladder and up to the deck.
    ASSERT_TRUE(e.stepUntil([&] { return rig.ladder->enabled(); }, 60 * 10));
    ASSERT_TRUE(e.stepUntil([&] { return movement->enabled(); }, 60 * 10));
    seconds(2.0);
    EXPECT_NEAR(position().y, content::kTowerDeckHeight + standingHeight(), 0.05f);
    EXPECT_GT(position().z, 27.35f);
    EXPECT_EQ(movement->moveCondition, MC::Walk);

    input.touchUp(0, stick() + vec2(0.0f, 160.0f));
    seconds(0.5);
    EXPECT_EQ(movement->moveCondition, MC::Idle);
}

TEST_F(WalkingCourse, RunLockAndLookAreaWithTouchesOnly) {
    spawn();
    // Drag the joystick finger into the run field and let go there.
    input.touchDown(0, stick());
    frame();
    push(0.8f);
    input.touchMove(0, field());
    frame();
    input.touchUp(0, field());
    frame();
    EXPECT_TRUE(RunField::isLockRun());
    vec3 before = position();
    seconds(2.0);
    EXPECT_EQ(movement->moveCondition, MC::Run);
    EXPECT_NEAR(position().z - before.z, 13.0f, 0.2f);

    // A drag of half the screen width across the look area turns the body by about 90 degrees
    // at the default sensitivity, and the run goes on in the new direction.
    input.touchDown(1, vec2(800, 600));
    frame();
    for (int i = 1; i <= 24; ++i) {
        input.touchMove(1, vec2(800.0f + 40.0f * static_cast<float>(i), 600.0f));
        frame();
    }
    input.touchUp(1, vec2(1760, 600));
    seconds(1.0);
    EXPECT_NEAR(yaw(), 90.0f, 1.0f);
    vec3 turned = position();
    seconds(1.0);
    EXPECT_NEAR(position().x - turned.x, 6.5f, 0.1f);

    // Touching the joystick again ends the run.
    input.touchDown(0, stick());
    frame();
    input.touchUp(0, stick());
    seconds(0.5);
    EXPECT_FALSE(RunField::isLockRun());
    EXPECT_EQ(movement->moveCondition, MC::Idle);
}

} // namespace
} // namespace player_test
