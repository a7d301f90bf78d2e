// The real player body in the roadside world: the raised pipe is crouched under, not walked
// under, and the water tower's ladder, fitted the way the game scene fits it, leads to the deck.
#include "content/art/Buildings.h"
#include "content/art/Roadside.h"
#include "engine/physics/BoxCollider.h"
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
