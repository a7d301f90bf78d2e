/*
 * Checks the endless road and the odometer while the player is on foot. A case places the player
 * past a marker and steps one frame; the manager then shifts the player and what is near by 300 m,
 * and sends the rest back for reuse. The odometer cases move the player in small steps and in one
 * jump to separate real travel from relocation.
 */
#include "tests/game/GameModeFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

using glm::vec3;

class GameModeWalkingTest : public testing_support::GameModeFixture {
protected:
    void SetUp() override { buildScene(); }
};

TEST_F(GameModeWalkingTest, CrossingTheStartMarkerOnFootShiftsThePlayerAndWhatIsNear) {
    player->transform().setPosition({-299, 1, 5});
    engine::GameObject* nearItem = poolItem({-289, 1, 5});    // 10 m away
    engine::GameObject* farItem = poolItem({-239, 1, 5});     // 60 m away
    engine::GameObject* held = e.createObject("held", player); // in the player's hands: not loose
    held->transform().setPosition({-298, 1, 5});
    // Listed in the pool and also a child of the player, so it could be moved twice. Its offset of
    // +1 must give 0.5 next to the player at -0.5; a second shift would give 300.5.
    spawner->itemToSpawn[0].poolPrefabs.push_back(held);
    engine::GameObject* part = e.createObject("door");
    part->transform().setPosition({-295, 0, 5});
    spawner->otherItems.push_back(part);
    engine::GameObject* nearCar = carRecord({-179, 0, 5});    // 120 m: within 3 x radius
    engine::GameObject* farCar = carRecord({-139, 0, 5});     // 160 m
    SpawnItemPoint* point = e.createObject("point")->addComponent<SpawnItemPoint>();
    // Set as used beforehand, like the car spot below, so the checks can see that the crossing
    // frees both for new spawns.
    point->usedSpawn = true;
    spawner->spawnItemsPoint.push_back(point);
    spawner->spawnPoints.push_back({&e.createObject("carSpot")->transform(), true});
    e.stepFrames(3);

    engine::LogCapture cap;
    // 0.5 m past the marker at -300, so the shift adds 300: the player lands at -0.5, the item at
    // -289 lands at 11 and the door at -295 lands at 5.
    player->transform().setPosition({-300.5f, 1, 5});
    e.step();
    EXPECT_EQ(player->transform().position(), vec3(-0.5f, 1, 5));
    EXPECT_TRUE(nearItem->activeSelf());
    EXPECT_NEAR(nearItem->transform().position().x - player->transform().position().x, 11.5f, 1e-3f)
        << "keeps its offset to the player";
    EXPECT_FALSE(farItem->activeSelf()) << "returned to its pool";
    EXPECT_NEAR(held->transform().position().x, 0.5f, 1e-3f) << "moved with the player, not shifted twice";
    EXPECT_NEAR(part->transform().position().x, 5.0f, 1e-3f);
    EXPECT_TRUE(nearCar->activeSelf());
    // -179 + 300 = 121. Cars have a wider reach than items: this one, about 120 m away, comes
    // along, while an item at 60 m does not.
    EXPECT_NEAR(nearCar->transform().position().x, 121.0f, 1e-3f);
    EXPECT_FALSE(farCar->activeSelf());
    EXPECT_FALSE(point->usedSpawn);
    EXPECT_FALSE(spawner->spawnPoints[0].used);
    EXPECT_EQ(cap.count("Car"), 2);
    EXPECT_TRUE(player->getComponent<StriderMovement>()->enabled()) << "re-enabled after the move";
}

TEST_F(GameModeWalkingTest, CrossingTheEndMarkerShiftsBack) {
    player->transform().setPosition({300.25f, 0, -2});
    e.step();
    EXPECT_EQ(player->transform().position(), vec3(0.25f, 0, -2));
}

TEST_F(GameModeWalkingTest, OdometerCountsHorizontalTravelAndIgnoresJumps) {
    // Written before the first frame, because that is when the manager reads it.
    store().setFloat("odometr", 4.0f);
    player->transform().setPosition({3, 0, -4}); // 5 units from the origin
    e.stepFrames(3);
    EXPECT_FLOAT_EQ(gm->odometr->rawValue, 4.0f) << "read on the first frame; the way from the origin to the start is not counted";
    // 20 units a second along x for one second, with a climb that does not count.
    for (int i = 0; i < 60; ++i) {
        glm::vec3 p = player->transform().position();
        player->transform().setPosition({p.x + 20.0f / 60.0f, p.y + 0.1f, p.z});
        e.step();
    }
    // 20 units of travel add 0.2, so the counter grows by 0.01 for each unit.
    EXPECT_NEAR(gm->odometr->rawValue - 4.0f, 0.2f, 0.01f);
    float before = gm->odometr->rawValue;
    // Also beyond the start marker, so two jumps are covered: the one made here and the 300 m
    // shift that answers it.
    player->transform().setPosition({-301, 0, 0});
    e.stepFrames(2);
    EXPECT_FLOAT_EQ(gm->odometr->rawValue, before) << "a relocation adds nothing";
}

TEST_F(GameModeWalkingTest, ExitInWalkingModeDoesNothing) {
    e.step();
    gm->ExitCar();
    // The direct call and the key are both tried, since they are separate ways into the exit code.
    input.keyDown(engine::KeyCode::F);
    e.step();
    EXPECT_TRUE(player->activeSelf());
    EXPECT_FALSE(store().hasKey("ExitFirstCar"));
}
