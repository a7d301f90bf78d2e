// Crouching under low things and climbing ladders with the real player body.
#include "content/player/Climbables.h"
#include "game/player/LadderArea.h"
#include "game/player/StriderCameraRotation.h"
#include "game/player/StriderLadderMovement.h"
#include "game/player/StriderSit.h"
#include "tests/game/player/PlayerFixture.h"

namespace player_test {
namespace {

using glm::vec3;
using MC = MoveConditions;

class Crouch : public PlayerFixture {
protected:
    float height() const { return movement->GetCharacterController()->height(); }
};

// Runs under the lock first, so that the single Sit() call has a run to cancel, then checks the
// eased height, the lock and the walking speed in turn.
TEST_F(Crouch, CrouchingCancelsTheRunLockAndWalksAtTheCrouchSpeed) {
    spawn();
    RunField::setIsLockRun(true);
    seconds(0.5);
    EXPECT_EQ(movement->moveCondition, MC::Run);
    rig.sit->Sit();
    frame();
    EXPECT_FALSE(RunField::isLockRun());
    // Lowered smoothly down to the crouch height.
    EXPECT_LT(height(), content::kPlayerHeight);
    EXPECT_GT(height(), 1.0f);
    seconds(1.0);
    EXPECT_FLOAT_EQ(height(), 1.0f);
    EXPECT_EQ(movement->moveCondition, MC::Idle);
    // The lock stays off while crouched, whoever sets it.
    RunField::setIsLockRun(true);
    frame();
    EXPECT_FALSE(RunField::isLockRun());

    Joystick::InputV = glm::vec2(0, 1);
    // A few frames bring the body up to speed before the measurement. Over exactly one second the
    // distance in metres equals the speed, here 1.5 m/s.
    frames(5);
    vec3 before = position();
    seconds(1.0);
    EXPECT_NEAR(position().z - before.z, 1.5f, 0.05f);
    // The camera came down with the capsule top (give or take the walking bob).
    EXPECT_NEAR(rig.camera->transform().position().y,
                movement->GetCharacterController()->bounds().max().y - rig.cameraRotation->eyeBelowTop, 0.08f);
    EXPECT_LT(rig.camera->transform().position().y, 1.2f);
}

TEST_F(Crouch, StandingUpIsRefusedUnderALowCeilingAndAllowedOnceClear) {
    content::buildLowBillboard(e, vec3(0, 0, 3), 0.0f);
    spawn();
    rig.sit->Sit();
    seconds(1.0);
    // Walk under the board and stop there.
    Joystick::InputV = glm::vec2(0, 1);
    ASSERT_TRUE(e.stepUntil([&] { return position().z > 2.9f; }, 400));
    Joystick::InputV = glm::vec2(0.0f);
    frame();
    // Sit() is a toggle: the first call crouched, and this one asks to stand. Under the board the
    // request is refused, so isSit stays true and the height does not change in the second that
    // follows.
    rig.sit->Sit();
    EXPECT_TRUE(rig.sit->isSit);
    seconds(1.0);
    EXPECT_FLOAT_EQ(height(), 1.0f);
    // Out the other side: standing is allowed again.
    Joystick::InputV = glm::vec2(0, 1);
    ASSERT_TRUE(e.stepUntil([&] { return position().z > 5.0f; }, 400));
    Joystick::InputV = glm::vec2(0.0f);
    // The refused request is not remembered, so standing up takes a new call once the body is
    // clear of the board.
    rig.sit->Sit();
    EXPECT_FALSE(rig.sit->isSit);
    seconds(1.0);
    EXPECT_FLOAT_EQ(height(), content::kPlayerHeight);
}

// The counterpart of the test above: upright, the body is held up before z = 2.5, short of the
// board at z = 3, so it really is the crouch that gets it through.
TEST_F(Crouch, AStandingBodyDoesNotFitUnderTheBillboard) {
    content::buildLowBillboard(e, vec3(0, 0, 3), 0.0f);
    spawn();
    Joystick::InputV = glm::vec2(0, 1);
    seconds(3.0);
    EXPECT_LT(position().z, 2.5f);
}

class Ladder : public PlayerFixture {
protected:
    // A water tower whose ladder stands at x = 2.65, climbed facing -x; the player starts at
    // start (feet) facing the ladder.
    void tower(vec3 start = vec3(6, 0, 0)) {
        content::buildWaterTower(e, vec3(0.0f), 0.0f);
        spawn(start, 270.0f);
        climber = rig.ladder;
    }
    // Null until tower() has spawned the player, so each test calls that first.
    StriderLadderMovement* climber = nullptr;
};

TEST_F(Ladder, ClimbingToTheTopHandsTheBodyBackToWalkingWithTheLadderYaw) {
    tower();
    EXPECT_FALSE(climber->enabled());
    Joystick::InputV = glm::vec2(0, 1);
    ASSERT_TRUE(e.stepUntil([&] { return climber->enabled(); }, 200));
    EXPECT_FALSE(movement->enabled());
    frame();
    EXPECT_EQ(movement->moveCondition, MC::Climb);
    // -90 degrees is the same heading as the 270 the player was spawned with, facing -x.
    EXPECT_NEAR(climber->clingPlayerRotation, -90.0f, 1e-3f);
    // The standing point lies 0.25 m in front of the ladder: 2.65 + 0.25 = 2.9, the x the body
    // slides to below.
    EXPECT_NEAR(climber->playerLadderPosition.x, 2.65f + 0.25f, 1e-3f);
    // Slides onto the standing point while going up.
    seconds(0.5);
    EXPECT_NEAR(position().x, 2.9f, 0.05f);
    EXPECT_NEAR(position().z, 0.0f, 0.05f);

    ASSERT_TRUE(e.stepUntil([&] { return !climber->enabled(); }, 600));
    EXPECT_TRUE(movement->enabled());
    EXPECT_GE(position().y, content::kTowerDeckHeight + 1.1f);
    EXPECT_NEAR(yaw(), 270.0f, 0.5f);
    // Walking keeps a look angle of its own. It has to take over the yaw the climb ended with, or
    // the two would disagree when control comes back.
    EXPECT_NEAR(movement->rotateAngle.y, yaw(), 1e-3f);
    // Off the top onto the deck.
    Joystick::InputV = glm::vec2(0, 1);
    seconds(1.5);
    // The ladder stands at x = 2.65, so anything below 2.2 is past it and on the deck.
    EXPECT_LT(position().x, 2.2f);
    EXPECT_NEAR(position().y, content::kTowerDeckHeight + standingHeight(), 0.05f);
    EXPECT_NE(movement->moveCondition, MC::Climb);
    EXPECT_NE(movement->moveCondition, MC::Fall);
}

TEST_F(Ladder, TouchingTheLadderWithoutInputReleasesTheBodyAtOnce) {
    tower();
    // The run lock walks the body in with the joystick released.
    RunField::setIsLockRun(true);
    // The touch shows as the Climb condition, but with no input the climbing component is already
    // off again by the end of that step.
    ASSERT_TRUE(e.stepUntil([&] { return movement->moveCondition == MC::Climb; }, 200));
    EXPECT_FALSE(climber->enabled());
    EXPECT_TRUE(movement->enabled());
    // Still inside the trigger: not grabbed again.
    RunField::setIsLockRun(false);
    seconds(1.0);
    EXPECT_FALSE(climber->enabled());
    EXPECT_EQ(movement->moveCondition, MC::Idle);
}

TEST_F(Ladder, BackwardsClimbsDownAndReleasesAtTheBottom) {
    tower();
    Joystick::InputV = glm::vec2(0, 1);
    ASSERT_TRUE(e.stepUntil([&] { return climber->enabled(); }, 200));
    // Gains some height first, so that there is more than a metre to climb down before the release
    // at the bottom.
    seconds(1.0);
    float high = position().y;
    Joystick::InputV = glm::vec2(0, -1);
    seconds(0.3);
    EXPECT_TRUE(climber->enabled());
    EXPECT_LT(position().y, high);
    // The joystick is still pulled back here, so it is reaching the bottom that ends the climb,
    // not the loss of input.
    ASSERT_TRUE(e.stepUntil([&] { return !climber->enabled(); }, 300));
    EXPECT_TRUE(movement->enabled());
    EXPECT_LT(position().y, high - 1.0f);
}

TEST_F(Ladder, LookingFullyLeftWithoutSmoothingTurnsExactlySixtyDegreesFromTheLadder) {
    tower();
    // Without smoothing the turn reaches its limit exactly, which allows the strict comparison
    // below.
    movement->rotateSpeedSmooth = 0.0f;
    Joystick::InputV = glm::vec2(0, 1);
    ASSERT_TRUE(e.stepUntil([&] { return climber->enabled(); }, 200));
    // A slight push forward keeps the body on the ladder during the second of looking, as a
    // released joystick would let go of it.
    Joystick::InputV = glm::vec2(0, 0.2f);
    look(-50.0f, 0.0f);
    seconds(1.0);
    ASSERT_TRUE(climber->enabled());
    EXPECT_FLOAT_EQ(climber->rotateAngle.y, -60.0f);
    // The look angle counts from the ladder's heading, so -60 there means a body yaw of 270 - 60 =
    // 210.
    EXPECT_NEAR(yaw(), 270.0f - 60.0f, 1e-3f);
}

TEST_F(Ladder, TouchingItCrouchedStandsTheBodyUp) {
    tower();
    rig.sit->Sit();
    seconds(1.0);
    Joystick::InputV = glm::vec2(0, 1);
    // The step limit is twice that of the upright tests, because about 3 m at the crouch speed of
    // 1.5 m/s takes some two seconds.
    ASSERT_TRUE(e.stepUntil([&] { return climber->enabled(); }, 400));
    frame();
    // Sit() was not called again: grabbing the ladder alone ends the crouch, and the capsule then
    // grows back to full height during the climb.
    EXPECT_FALSE(rig.sit->isSit);
    seconds(1.0);
    EXPECT_FLOAT_EQ(movement->GetCharacterController()->height(), content::kPlayerHeight);
}

TEST_F(Ladder, BoundsComeFromTheRenderer) {
    engine::GameObject* ladder = content::buildLadder(e, vec3(1, 2, 3), 90.0f, 4.0f);
    frame();
    auto* area = ladder->getComponent<LadderArea>();
    // The ladder's foot is at y = 2 and it is 4 m tall, so endLadderPosition is the bottom and
    // begginLadderPosition the top, at 2 + 4 = 6.
    EXPECT_NEAR(area->endLadderPosition.y, 2.0f, 1e-4f);
    EXPECT_NEAR(area->begginLadderPosition.y, 6.0f, 1e-4f);
}

} // namespace
} // namespace player_test
