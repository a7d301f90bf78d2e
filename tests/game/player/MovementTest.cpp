// Walking, running, falling, jumping, turning and looking of the real player body.
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/ControllerColliderHit.h"
#include "game/player/StriderCameraAnimation.h"
#include "game/player/StriderCameraRotation.h"
#include "game/player/StriderJump.h"
#include "game/player/StriderPushObject.h"
#include "tests/game/player/PlayerFixture.h"

#include <cmath>

namespace player_test {
namespace {

using glm::vec3;
using MC = MoveConditions;

// Steers the real player through the static joystick value, the run lock and replaced look axes,
// runs a set number of frames at 60 a second, and compares position, angles and the recorded move
// conditions with worked-out values. The fixture's listener appends each announced condition to
// one list, which spawn() clears after the player has settled, so expected sequences start from a
// standing player. Tests that build several players in a loop destroy the body and its canvas
// before the next one.
class Movement : public PlayerFixture {};

TEST_F(Movement, SensitivityIsReadFromTheStoreAtCreationOnly) {
    struct Case {
        const char* what;
        bool stored;
        float value;
        float expected;
    } cases[] = {
        {"no stored value keeps the scene value", false, 0.0f, 8.0f},
        {"a stored value replaces it", true, 13.5f, 13.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row ends by storing 2.0, so the store is emptied before the next player is built;
        // otherwise a row without a stored value would not really lack one.
        engine::SettingsStore::shared().deleteAll();
        if (c.stored) engine::SettingsStore::shared().setFloat("SensitivitySetting", c.value);
        content::PlayerRig r = content::buildPlayer(e, vec3(0.0f), 0.0f);
        EXPECT_FLOAT_EQ(r.movement->sensivity, c.expected);
        // Read once: a later change waits for the next scene load.
        engine::SettingsStore::shared().setFloat("SensitivitySetting", 2.0f);
        frames(2);
        EXPECT_FLOAT_EQ(r.movement->sensivity, c.expected);
        e.destroy(r.body);
        e.destroy(&r.controls.canvas->gameObject());
        frame();
    }
}

TEST_F(Movement, MissingJoystickAndRunFieldAreLoggedAsErrors) {
    // The capture has to exist before the component is added: both errors are expected from within
    // addComponent, as no frame runs before they are checked.
    engine::LogCapture log;
    engine::GameObject* body = e.createObject("Body");
    body->transform().setPosition(vec3(0, 1, 0));
    auto* m = body->addComponent<StriderMovement>();
    EXPECT_TRUE(log.contains("Didn't find \"Joystick\" component. Add a joystick to the scene."));
    EXPECT_TRUE(log.contains("Didn't find \"RunField\" component. Add a run field to the scene."));
    EXPECT_EQ(log.errorCount(), 2);
    // The capsule it needs is added; the keyboard still moves it.
    ASSERT_NE(m->GetCharacterController(), nullptr);
    // This body does not come from the template, so speed and gravity are set by hand. At speed 2
    // it can cover about 2 units in the second; the check asks for only 0.5.
    m->walkSpeed = 2.0f;
    m->gravity = 10.0f;
    input.keyDown(engine::KeyCode::W);
    seconds(1.0);
    EXPECT_GT(body->transform().position().z, 0.5f);
}

TEST_F(Movement, StandingStillSettlesOnIdleAndTheCameraBlendDecays) {
    spawn();
    EXPECT_EQ(movement->moveCondition, MC::Idle);
    Joystick::InputV = glm::vec2(0, 1);
    seconds(2.0);
    EXPECT_EQ(movement->moveCondition, MC::Walk);
    auto* animator = rig.camera->getComponent<engine::Animator>();
    EXPECT_NEAR(animator->getFloat("Move"), 0.5f, 0.01f);
    Joystick::InputV = glm::vec2(0.0f);
    frame();
    EXPECT_EQ(movement->moveCondition, MC::Idle);
    float before = animator->getFloat("Move");
    seconds(0.5);
    EXPECT_LT(animator->getFloat("Move"), before * 0.5f);
    seconds(3.0);
    EXPECT_LT(animator->getFloat("Move"), 0.01f);
    // Conditions are announced on change, not per frame: two seconds of walking add a single Walk.
    EXPECT_EQ(heard, (std::vector<MC>{MC::Walk, MC::Idle}));
}

TEST_F(Movement, WalksAlongItsFacingAtWalkingSpeedAndRunsStraightAheadWithTheRunLock) {
    spawn(vec3(0.0f), 90.0f); // facing +x
    struct Case {
        const char* what;
        glm::vec2 stick;
        bool lock;
        vec3 velocity;
        MC condition;
    } cases[] = {
        {"forward", {0, 1}, false, {3.2f, 0, 0}, MC::Walk},
        {"sideways right", {1, 0}, false, {0, 0, -3.2f}, MC::Walk},
        {"run lock, joystick released", {0, 0}, true, {6.5f, 0, 0}, MC::Run},
        {"run lock overrides the forward axis", {0, -1}, true, {6.5f, 0, 0}, MC::Run},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Joystick::InputV = c.stick;
        RunField::setIsLockRun(c.lock);
        // Five frames let the new input take hold before measuring. The distance over one second
        // then equals the velocity, and the 0.05 tolerance is less than one frame of walking (3.2
        // / 60 = 0.053), so a single lost step fails the row.
        frames(5);
        vec3 before = position();
        seconds(1.0);
        vec3 moved = position() - before;
        EXPECT_NEAR(moved.x, c.velocity.x, 0.05f);
        EXPECT_NEAR(moved.z, c.velocity.z, 0.05f);
        EXPECT_NEAR(moved.y, 0.0f, 1e-3f);
        EXPECT_EQ(movement->moveCondition, c.condition);
    }
}

TEST_F(Movement, WalkingOffALedgeFallsWithoutSteeringAndLands) {
    struct Case {
        const char* what;
        float drop;
        bool landingAnimation;
    } cases[] = {
        {"a short drop skips the landing animation", 0.6f, false},
        {"a long drop plays it", 6.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A ledge ending at z = 2, c.drop above the ground.
        engine::GameObject* ledge = staticBox("Ledge", vec3(0, c.drop - 0.5f, -8), vec3(6, 1, 20));
        spawn(vec3(0, c.drop, 0));
        auto* animation = rig.camera->getComponent<StriderCameraAnimation>();
        auto* animator = rig.camera->getComponent<engine::Animator>();
        Joystick::InputV = glm::vec2(0, 1);
        ASSERT_TRUE(e.stepUntil([&] { return movement->moveCondition == MC::Fall; }, 120));
        vec3 airborne = movement->Diraction();
        // Steering in the air does nothing.
        Joystick::InputV = glm::vec2(1, 0);
        frames(3);
        EXPECT_FLOAT_EQ(movement->Diraction().x, airborne.x);
        EXPECT_FLOAT_EQ(movement->Diraction().z, airborne.z);
        EXPECT_GT(animation->fallTime, 0.0f);
        ASSERT_TRUE(e.stepUntil([&] { return movement->moveCondition != MC::Fall; }, 300));
        // Fell is passed through within the landing step: the wait above ends on the first
        // condition other than Fall, and by then both Fell and the condition after it are in the
        // list. That one is Walk because the stick is still held sideways.
        EXPECT_EQ(heard, (std::vector<MC>{MC::Walk, MC::Fall, MC::Fell, MC::Walk}));
        EXPECT_EQ(animation->fallTime, 0.0f);
        frame();
        EXPECT_EQ(animator->currentState() == "Fell", c.landingAnimation);
        EXPECT_NEAR(position().y, standingHeight(), 0.01f);

        // The joystick value is static and would outlive this player. Left pushed, it would make
        // the next one walk during spawn(), whose clearing of the list would swallow the Walk
        // expected first.
        Joystick::InputV = glm::vec2(0.0f);
        e.destroy(ledge);
        e.destroy(rig.body);
        e.destroy(&rig.controls.canvas->gameObject());
        frame();
    }
}

TEST_F(Movement, JumpAnnouncesJumpThenFallAndDoesNothingInTheAir) {
    spawn();
    auto* jump = rig.body->getComponent<StriderJump>();
    auto* animator = rig.camera->getComponent<engine::Animator>();
    float ground = position().y;
    jump->Jump();
    // The first upward move happens within the call.
    EXPECT_GT(position().y, ground);
    EXPECT_EQ(heard, (std::vector<MC>{MC::Jump}));
    frame();
    EXPECT_EQ(heard, (std::vector<MC>{MC::Jump, MC::Fall}));
    EXPECT_EQ(animator->currentState(), "Jump");

    float vy = movement->Diraction().y;
    float y = position().y;
    // A second jump in the air must leave speed, height and the list untouched; no frame runs in
    // between, so any difference would come from this call.
    jump->Jump();
    EXPECT_EQ(movement->Diraction().y, vy);
    EXPECT_EQ(position().y, y);
    EXPECT_EQ(heard.size(), 2u);

    // Up by about v^2 / 2g and back down.
    float top = y;
    ASSERT_TRUE(e.stepUntil([&] {
        top = std::max(top, position().y);
        return movement->moveCondition != MC::Fall;
    }, 200));
    // 5.5 squared over 40 is about 0.756. Movement goes in frame steps, and one at take-off speed
    // covers about 0.09, which the tolerance of 0.12 absorbs.
    EXPECT_NEAR(top - ground, 5.5f * 5.5f / (2.0f * 20.0f), 0.12f);
    EXPECT_EQ(heard, (std::vector<MC>{MC::Jump, MC::Fall, MC::Fell, MC::Idle}));
}

TEST_F(Movement, PitchStopsAtNinetyDegreesAndYawIsUnbounded) {
    spawn();
    auto* rotation = rig.camera->getComponent<StriderCameraRotation>();
    // One frame of this input asks for 5000 * 8 / 60, about 667 degrees, so the limit is hit at
    // once. A negative vertical input raises the pitch angle, which makes 90 straight down.
    look(0.0f, -5000.0f); // looking down hard
    seconds(1.0);
    EXPECT_FLOAT_EQ(rotation->rotateAngle.x, 90.0f);
    EXPECT_NEAR(rig.camera->transform().localEulerAngles().x, 90.0f, 0.05f);
    look(0.0f, 5000.0f);
    seconds(1.0);
    EXPECT_FLOAT_EQ(rotation->rotateAngle.x, -90.0f);
    // The stored angle is -90, but the transform reports the same rotation as 270.
    EXPECT_NEAR(rig.camera->transform().localEulerAngles().x, 270.0f, 0.05f);

    look(100.0f, 0.0f);
    seconds(1.0);
    // 100 * 8 degrees a second for one second is 800, two full turns and 80 degrees. rotateAngle
    // keeps the running total without wrapping it.
    EXPECT_NEAR(movement->rotateAngle.y, 800.0f, 0.5f);
}

TEST_F(Movement, WithoutSmoothingBodyAndCameraTurnExactlyByTheLookInput) {
    spawn();
    movement->rotateSpeedSmooth = 0.0f;
    auto* rotation = rig.camera->getComponent<StriderCameraRotation>();
    rotation->rotateSpeedSmooth = 0.0f;
    look(3.0f, -1.5f);
    frame();
    float dt = 1.0f / 60.0f;
    // 3 * 8 / 60 gives 0.4 degrees in one frame, and 0.8 after the second. With smoothing at 0 the
    // whole turn must arrive in the same frame.
    EXPECT_NEAR(yaw(), 3.0f * 8.0f * dt, 1e-3f);
    EXPECT_NEAR(rig.camera->transform().localEulerAngles().x, 1.5f * 8.0f * dt, 1e-3f);
    frame();
    EXPECT_NEAR(yaw(), 2 * 3.0f * 8.0f * dt, 1e-3f);
}

TEST_F(Movement, CameraSitsOnTheCapsuleAxisAtEyeHeight) {
    spawn(vec3(4, 0, 7));
    frame();
    vec3 cam = rig.camera->transform().position();
    EXPECT_NEAR(cam.x, 4.0f, 1e-3f);
    EXPECT_NEAR(cam.z, 7.0f, 1e-3f);
    // The body's position is the capsule's centre, so half the height above it is the top, and the
    // eye lies eyeBelowTop under that.
    EXPECT_NEAR(cam.y, standingHeight() + content::kPlayerHeight * 0.5f - rig.cameraRotation->eyeBelowTop, 1e-3f);
    EXPECT_GT(rig.cameraRotation->eyeBelowTop, 0.0f) << "inside the capsule, not on its surface";
}

TEST_F(Movement, ZeroFrameTimeLeavesEverythingInPlace) {
    spawn();
    Joystick::InputV = glm::vec2(0.3f, 1);
    look(5.0f, 5.0f);
    engine::Time::setTimeScale(0.0f);
    // The reference is taken after one frame at zero scale, with stick and look both held, so that
    // any movement in the next ten frames would show.
    frame();
    vec3 p = position();
    glm::quat r = rig.body->transform().rotation();
    frames(10);
    EXPECT_EQ(position(), p);
    EXPECT_EQ(rig.body->transform().rotation(), r);
    engine::Time::setTimeScale(1.0f);
}

TEST_F(Movement, PushGivesTouchedBodiesAnImpulseFromThePlayerPlusItsVelocity) {
    spawn();
    engine::GameObject* crate = e.createObject("Crate");
    crate->transform().setPosition(vec3(0, 0.5f, 3));
    auto* crateCollider = crate->addComponent<engine::BoxCollider>();
    auto* body = crate->addComponent<engine::Rigidbody>();
    body->setMass(2.0f);
    // Without gravity the crate's velocity comes from the push alone.
    body->setUseGravity(false);
    engine::GameObject* wall = staticBox("Wall", vec3(5, 1, 0), vec3(1, 2, 1));
    frame();

    auto* push = rig.body->getComponent<StriderPushObject>();
    // No frame runs from here to the hit, so the push works with the same positions and velocity
    // as the expected value below.
    movement->setDiraction(vec3(0, 0, 3));
    vec3 from = position();
    vec3 direction = glm::normalize(crate->transform().position() - from);
    vec3 impulse = direction + vec3(0, 0, 3) * 0.3f;

    engine::ControllerColliderHit hit;
    hit.collider = crateCollider;
    push->onControllerColliderHit(hit);
    // An impulse changes velocity by impulse over mass. The player's speed of 3 adds 3 * 0.3 = 0.9
    // to the z impulse, which is 0.45 of velocity at mass 2.
    EXPECT_NEAR(body->velocity().x, impulse.x / 2.0f, 1e-4f);
    EXPECT_NEAR(body->velocity().y, impulse.y / 2.0f, 1e-4f);
    EXPECT_NEAR(body->velocity().z, impulse.z / 2.0f, 1e-4f);
    // Applied at the player's position, below the crate's centre: it also spins.
    EXPECT_GT(glm::length(body->angularVelocity()), 0.0f);

    // A collider without a body is left alone.
    hit.collider = wall->getComponent<engine::BoxCollider>();
    push->onControllerColliderHit(hit);
}

TEST_F(Movement, RunningIntoALooseCratePushesIt) {
    spawn();
    engine::GameObject* crate = e.createObject("Crate");
    crate->transform().setPosition(vec3(0, 0.4f, 2.0f));
    crate->addComponent<engine::BoxCollider>()->setSize(vec3(0.8f));
    crate->addComponent<engine::Rigidbody>()->setMass(5.0f);
    frames(5);
    // The run lock is off, so the player arrives at walking speed. The crate's near face is at z
    // 1.6, and passing 3.0 means it was shoved more than one unit.
    Joystick::InputV = glm::vec2(0, 1);
    seconds(2.0);
    EXPECT_GT(crate->transform().position().z, 3.0f);
}

} // namespace
} // namespace player_test
