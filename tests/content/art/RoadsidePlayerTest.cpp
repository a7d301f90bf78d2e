// The real player body in the roadside world: the raised pipe is crouched under, not walked
// under, and the water tower's ladder, fitted the way the game scene fits it, leads to the deck.
#include "content/art/Buildings.h"
#include "content/art/Roadside.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/player/StriderCameraRotation.h"
#include "game/player/StriderJump.h"
#include "game/player/LadderArea.h"
#include "game/player/StriderLadderMovement.h"
#include "game/player/StriderSit.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

using glm::vec3;

class RoadsidePlayer : public player_test::PlayerFixture {
protected:
    RoadsidePlayer() { world = content::buildRoadside(e); }
    content::RoadsideWorld world;
};

class PipePassage : public RoadsidePlayer, public ::testing::WithParamInterface<bool> {};

TEST_P(PipePassage, OnlyACrouchingPlayerGetsUnderThePipe) {
    const bool crouch = GetParam();
    // Between two of the pipe's posts, 3 m on the road side of it, walking towards it (-z).
    spawn(vec3(content::kPipeU + 5.0f, 0.0f, content::kPipeZ + 3.0f), 180.0f);
    if (crouch) {
        rig.sit->Sit();
        seconds(1.0);
    }
    Joystick::InputV = glm::vec2(0, 1);
    bool through = e.stepUntil([&] { return position().z < content::kPipeZ - 1.5f; }, 60 * 6);
    EXPECT_EQ(through, crouch);
    if (!crouch) {
        EXPECT_GT(position().z, content::kPipeZ + 0.3f);
    }
}

std::string stanceName(const ::testing::TestParamInfo<bool>& p) { return p.param ? "crouching" : "standing"; }
INSTANTIATE_TEST_SUITE_P(Stance, PipePassage, ::testing::Bool(), stanceName);

TEST_F(RoadsidePlayer, TheTowerLadderLeadsUpOntoTheDeck) {
    const content::LadderSpot& spot = world.ladders[world.ladders.size() / 2];
    ASSERT_NEAR(spot.foot.x, content::kTowerU, 1e-3f);
    // What the game scene adds: the trigger on the climbing side and the ladder component.
    auto* area = spot.object->addComponent<engine::BoxCollider>();
    area->setTrigger(true);
    area->setCenter(spot.triggerCenter);
    area->setSize(spot.triggerSize);
    spot.object->addComponent<LadderArea>();

    // On the road side of the ladder, facing it.
    const vec3 side = spot.object->transform().right();
    spawn(spot.foot + side * 3.0f, 0.0f);
    StriderLadderMovement* climber = rig.ladder;
    Joystick::InputV = glm::vec2(0, 1);
    ASSERT_TRUE(e.stepUntil([&] { return climber->enabled(); }, 240)) << "never clung to the ladder";
    ASSERT_TRUE(e.stepUntil([&] { return !climber->enabled(); }, 900)) << "never reached the top";
    seconds(1.5);
    EXPECT_NEAR(position().y, content::kWaterTowerDeckTop + standingHeight(), 0.05f);
    // On the deck, inside its railing.
    EXPECT_LT(std::abs(position().x - content::kTowerU), content::kWaterTowerDeckHalf);
    EXPECT_LT(std::abs(position().z - content::kTowerZ), content::kWaterTowerDeckHalf);
}

// The view camera pressed against the world: against the raised pipe, walking into the tower's
// tank on its deck, standing up with the pipe above the capsule's rim. In every frame the
// camera's near plane (on the widest phone screen, 20:9) stays clear of every collider.
class CameraNearGeometry : public RoadsidePlayer {
protected:
    // Distance from the camera to the near plane's corners.
    float nearReach() const {
        const engine::Camera* cam = rig.camera->getComponent<engine::Camera>();
        float t = std::tan(glm::radians(cam->fieldOfView * 0.5f)), aspect = 20.0f / 9.0f;
        return cam->nearClipPlane * std::sqrt(1.0f + t * t * (1.0f + aspect * aspect));
    }
    // Runs the frames, counting those in which the near plane reaches into something.
    int framesIntoGeometry(double secs) {
        int bad = 0;
        for (int i = 0; i < static_cast<int>(secs * 60.0); ++i) {
            frame();
            for (engine::Collider* c : engine::Physics::overlapSphere(rig.camera->transform().position(), nearReach(),
                                                                     engine::Layers::kAll,
                                                                     engine::QueryTriggerInteraction::Ignore))
                if (&c->gameObject() != rig.body) {
                    ++bad;
                    break;
                }
        }
        return bad;
    }
    // Walking with the stick at in, looking level, then fully up, then fully down.
    int pressOn(glm::vec2 in) {
        Joystick::InputV = in;
        int bad = framesIntoGeometry(1.5);
        look(0.0f, 30.0f);
        bad += framesIntoGeometry(1.0);
        look(0.0f, -30.0f);
        bad += framesIntoGeometry(1.5);
        look(0.0f, 0.0f);
        return bad;
    }
};

TEST_F(CameraNearGeometry, AgainstTheRaisedPipe) {
    spawn(vec3(content::kPipeU + 5.0f, 0.0f, content::kPipeZ + 2.0f), 180.0f);
    EXPECT_EQ(pressOn({0, 1}), 0);
    EXPECT_GT(position().z, content::kPipeZ + 0.3f) << "the pipe stops a standing player";
}

TEST_F(CameraNearGeometry, JumpingCrouchedUnderThePipe) {
    spawn(vec3(content::kPipeU + 5.0f, 0.0f, content::kPipeZ), 180.0f);
    rig.sit->Sit();
    seconds(1.0);
    look(0.0f, 30.0f); // looking up at it
    int bad = 0;
    for (int jump = 0; jump < 3; ++jump) {
        rig.jump->Jump();
        bad += framesIntoGeometry(0.8);
    }
    EXPECT_EQ(bad, 0);
}

TEST_F(CameraNearGeometry, WalkingIntoTheTankOnTheTowerDeck) {
    // On the deck in the railing's gap, facing the tank across the deck.
    spawn(vec3(content::kTowerU, content::kWaterTowerDeckTop, content::kTowerZ - 1.75f), 0.0f);
    for (glm::vec2 in : {glm::vec2(0, 1), glm::vec2(1, 0.5f), glm::vec2(-1, 0.5f)}) EXPECT_EQ(pressOn(in), 0);
    EXPECT_NEAR(position().y, content::kWaterTowerDeckTop + standingHeight(), 0.05f) << "still on the deck";
}

TEST_F(CameraNearGeometry, StandingUpWithThePipeOverTheCapsuleRim) {
    spawn(vec3(content::kPipeU + 5.0f, 0.0f, content::kPipeZ + 2.5f), 180.0f);
    rig.sit->Sit();
    seconds(1.0);
    // Crouched under the pipe and out again until it is over the capsule's edge, not its axis.
    const float stop = content::kPipeZ - 0.32f - 0.15f;
    Joystick::InputV = glm::vec2(0, 1);
    ASSERT_TRUE(e.stepUntil([&] { return position().z < stop; }, 60 * 6));
    Joystick::InputV = glm::vec2(0.0f);
    frame();
    rig.sit->Sit();
    EXPECT_TRUE(rig.sit->isSit) << "stood up into the pipe";
    EXPECT_EQ(framesIntoGeometry(1.0), 0);
}

// The tower's ladder reached straight on, at a slant, and sideways along the tower's face: each
// time, pushing forward at the top steps onto the deck, and walking on keeps the body there.
struct Approach {
    const char* name;
    float out, along; // start: metres out on the climbing side and along the ladder's width
    bool strafe;      // walk in mostly sideways (facing the tower) instead of towards the ladder
};

class LadderTop : public RoadsidePlayer, public ::testing::WithParamInterface<Approach> {};

TEST_P(LadderTop, PushingOnAtTheTopStepsOntoTheDeckAndStays) {
    const Approach& a = GetParam();
    const content::LadderSpot& spot = world.ladders[world.ladders.size() / 2];
    auto* area = spot.object->addComponent<engine::BoxCollider>();
    area->setTrigger(true);
    area->setCenter(spot.triggerCenter);
    area->setSize(spot.triggerSize);
    spot.object->addComponent<LadderArea>();
    engine::Transform& lt = spot.object->transform();
    const vec3 side = lt.right(), along = lt.forward();
    const vec3 start = spot.foot + side * a.out + along * a.along;
    const vec3 towards = a.strafe ? -side : glm::normalize(spot.foot + side * 0.3f - start);
    spawn(start, std::atan2(towards.x, towards.z) * 57.2957795f);
    glm::vec2 in(0, 1);
    // Sideways with a little forward push: without any, touching the ladder lets go at once.
    if (a.strafe) in = glm::vec2(glm::dot(rig.body->transform().right(), -along) > 0 ? 0.95f : -0.95f, 0.3f);
    Joystick::InputV = in;
    StriderLadderMovement* climber = rig.ladder;
    ASSERT_TRUE(e.stepUntil([&] { return climber->enabled(); }, 300)) << "never clung to the ladder";
    Joystick::InputV = glm::vec2(0, 1);
    ASSERT_TRUE(e.stepUntil([&] { return !climber->enabled(); }, 900)) << "never left the ladder";
    seconds(2.5);
    const float deck = content::kWaterTowerDeckTop + standingHeight();
    EXPECT_NEAR(position().y, deck, 0.05f) << "not on the deck";
    EXPECT_LT(std::abs(position().x - content::kTowerU), content::kWaterTowerDeckHalf);
    EXPECT_LT(std::abs(position().z - content::kTowerZ), content::kWaterTowerDeckHalf);
    EXPECT_TRUE(movement->enabled());
    EXPECT_FALSE(climber->enabled()) << "grabbed the ladder again";
}

INSTANTIATE_TEST_SUITE_P(Roadside, LadderTop,
                         ::testing::Values(Approach{"Straight", 3.0f, 0.0f, false},
                                           Approach{"Slanting", 3.0f, 2.5f, false},
                                           Approach{"Sideways", 0.3f, 2.0f, true}),
                         [](const ::testing::TestParamInfo<Approach>& p) { return std::string(p.param.name); });

} // namespace
