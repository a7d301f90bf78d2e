/*
 * Checks loot rolls, the actors that spawn items, the wind ball and the trigger under the terrain.
 * The loot cases call LootDrop directly without stepping a frame and reseed the shared random
 * generator, so their counts repeat from run to run. The other cases build objects on the
 * inherited engine, set the component's fields before the first frame, step time forward and then
 * read back transforms, velocities or pools. Positions are chosen so that a wrong rule lands
 * visibly elsewhere.
 */
#include "tests/game/world/WorldFixture.h"

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/world/ItemSpawner.h"
#include "game/world/LootDrop.h"
#include "game/world/Spawner.h"
#include "game/world/UnderTerrainTrigger.h"
#include "game/world/WindBall.h"

#include <map>

using glm::vec3;

class WorldActorsTest : public testing_support::WorldFixture {};

TEST_F(WorldActorsTest, GuaranteedOneToThreeGivesOneOrTwoRandomGivesOneToThree) {
    const engine::Template* bread = itemTemplate("bread");
    LootDrop loot;
    // The same 1 to 3 row goes into both tables because they read it differently: the guaranteed
    // roll leaves the maximum out and gives 1 or 2, while the weighted roll includes it and gives
    // 1, 2 or 3.
    loot.GuaranteedLootTable = {{1.0f, bread, 1, 3}};
    loot.OneItemFromList = {{100.0f, bread, 1, 3}};
    // With no weight on an empty result the single row takes each draw, so size 0 must not turn up
    // among the random counts.
    loot.WeightToNoDrop = 0.0f;
    std::map<std::size_t, int> guaranteed, random;
    engine::Random::seed(11);
    for (int i = 0; i < 600; ++i) {
        ++guaranteed[loot.GetGuaranteeedLoot().size()];
        ++random[loot.GetRandomLoot(1).size()];
    }
    // The number of distinct sizes is checked first, since reading a missing key with [] below
    // would insert it and change size().
    EXPECT_EQ(guaranteed.size(), 2u);
    EXPECT_GT(guaranteed[1], 0);
    EXPECT_GT(guaranteed[2], 0);
    EXPECT_EQ(random.size(), 3u);
    for (std::size_t n : {1u, 2u, 3u}) EXPECT_GT(random[n], 0) << n;
    // Max not above min: exactly min.
    loot.GuaranteedLootTable = {{1.0f, bread, 2, 2}};
    EXPECT_EQ(loot.GetGuaranteeedLoot().size(), 2u);
    EXPECT_TRUE(loot.GetRandomLoot(0).empty());
}

TEST_F(WorldActorsTest, RunningTotalGrowsWithEachDraw) {
    // No-drop weight 100, rows 100: the first draw is empty half the time, the second two thirds.
    LootDrop loot;
    loot.OneItemFromList = {{100.0f, itemTemplate("bread"), 1, 1}};
    const int n = 3000;
    int firstEmpty = 0, secondEmpty = 0;
    for (int i = 0; i < n; ++i) {
        // Replays a two-draw call: the first over 100 + 100, the second over 100 + 2 x 100.
        engine::Random::seed(static_cast<std::uint64_t>(i) + 1);
        // The range is the sum of weights for the first draw, and a value under 100 falls on the
        // bread row. With r1 = 50 and r2 = 250 the call should return one item.
        const float r1 = engine::Random::range(0.0f, 200.0f);
        // A hit consumes one more random number for the item count. The replay has to consume it
        // too, or r2 would differ from the second draw inside GetRandomLoot.
        if (r1 < 100.0f) engine::Random::range(1, 2); // the row's count
        const float r2 = engine::Random::range(0.0f, 300.0f);
        // Seeding again rewinds the generator, so the real call sees the same numbers as the
        // replay.
        engine::Random::seed(static_cast<std::uint64_t>(i) + 1);
        ASSERT_EQ(loot.GetRandomLoot(2).size(), static_cast<std::size_t>((r1 < 100.0f) + (r2 < 100.0f))) << i;
        firstEmpty += r1 >= 100.0f;
        secondEmpty += r2 >= 100.0f;
    }
    // Over 3000 draws the standard deviation of such a share is about 0.009, so 0.03 leaves a
    // little over three of them on each side.
    EXPECT_NEAR(static_cast<double>(firstEmpty) / n, 0.5, 0.03);
    EXPECT_NEAR(static_cast<double>(secondEmpty) / n, 2.0 / 3.0, 0.03);
}

TEST_F(WorldActorsTest, SpawnDropScattersCopiesAroundThePointAtItsHeight) {
    const engine::Template* bread = itemTemplate("bread");
    auto loot = std::make_shared<LootDrop>();
    loot->GuaranteedLootTable = {{1.0f, bread, 3, 3}};
    engine::GameObject* o = e.createObject("Spawner");
    o->transform().setPosition({10, 2, 10});
    auto* sp = o->addComponent<Spawner>();
    sp->Loot = loot;
    sp->RandomDropCount = 0;
    startUp();
    // Counted after start-up, so that objects made in the first frames are not taken for drops.
    const std::size_t before = e.rootObjects().size();
    e.stepFrames(2);
    EXPECT_EQ(e.rootObjects().size(), before) << "nothing without the key";
    input.keyDown(engine::KeyCode::E);
    e.step();
    std::vector<engine::GameObject*> made;
    // The copies are looked for among the root objects, so they must be spawned without a parent.
    for (engine::GameObject* r : e.rootObjects())
        if (r->name() == "bread") made.push_back(r);
    ASSERT_EQ(made.size(), 3u) << "count 0: the guaranteed loot only";
    for (engine::GameObject* b : made) {
        const vec3 p = b->transform().position();
        // Each axis is bounded on its own, so the scatter area is a square with sides of 1 m and a
        // corner drop may lie about 0.7 m away.
        EXPECT_LE(std::abs(p.x - 10.0f), 0.5f);
        EXPECT_LE(std::abs(p.z - 10.0f), 0.5f);
        // Compared exactly: the height is taken over from the spawner with no scatter.
        EXPECT_EQ(p.y, 2.0f);
    }
}

TEST_F(WorldActorsTest, ItemSpawnerPrewarmsInactiveCopies) {
    engine::GameObject* o = e.createObject("ItemSpawner");
    auto* is = o->addComponent<ItemSpawner>();
    is->gameItems = {{itemTemplate("bread"), 4, {}}};
    startUp();
    // Stops here if the pool is short, as the loop below would pass on an empty one.
    ASSERT_EQ(is->gameItems[0].poolPrefab.size(), 4u);
    for (engine::GameObject* c : is->gameItems[0].poolPrefab) {
        EXPECT_FALSE(c->activeSelf());
        EXPECT_EQ(c->parent(), o);
    }
}

class WindBallTest : public testing_support::WorldFixture {
protected:
    // Gravity is off, so any movement comes from the ball's own pull or hop. The target is set
    // before the next frame is stepped.
    WindBall* ball(vec3 at, engine::Transform* target) {
        engine::GameObject* o = e.createObject("WindBall");
        o->transform().setPosition(at);
        o->addComponent<engine::SphereCollider>();
        auto* rb = o->addComponent<engine::Rigidbody>();
        rb->setUseGravity(false);
        auto* b = o->addComponent<WindBall>();
        b->target = target;
        return b;
    }
};

TEST_F(WindBallTest, MovedAheadOnlyAtHopTimeAndOnlyBeyond200Metres) {
    engine::Transform* target = spot({0, 0, 0});
    // The two balls stand 201 m and exactly 200 m from the target, one on each side of the limit,
    // and on opposite sides of it so they stay far apart.
    WindBall* far = ball({201, 0, 0}, target);
    WindBall* edge = ball({-200, 0, 0}, target);
    far->force = 0.0f; // no pull: the distances stay put until the hop
    edge->force = 0.0f;
    e.stepFrames(2);
    // The first hop comes after 3 s: 150 steps. Before it, the far ball is where it was.
    while (engine::Time::time() < 2.9) e.step();
    EXPECT_NEAR(far->transform().position().x, 201.0f, 0.01f);
    while (engine::Time::time() < 3.2) e.step();
    const vec3 p = far->transform().position();
    // The hop puts the ball 100 m from the target along x and 20 m up. Its z is checked only
    // against a span of 100 m.
    EXPECT_NEAR(p.x, 100.0f, 0.5f);
    EXPECT_NEAR(p.y, 20.0f, 0.5f);
    EXPECT_GE(p.z, -49.5f);
    EXPECT_LE(p.z, 50.5f);
    EXPECT_NEAR(edge->transform().position().x, -200.0f, 0.01f) << "200 m is not beyond";
}

TEST_F(WindBallTest, PulledTowardsItsTarget) {
    engine::Transform* target = spot({20, 0, 50});
    // The target lies straight along z, so the pull must leave x alone. At 50 m the ball is too
    // near to hop, so the pull alone explains the movement.
    WindBall* b = ball({20, 0, 0}, target);
    e.stepFrames(30);
    EXPECT_GT(b->transform().position().z, 0.05f);
    EXPECT_NEAR(b->transform().position().x, 20.0f, 1e-3f);
}

class UnderTerrainTest : public testing_support::WorldFixture {
protected:
    // The ground's top is at -0.5 + 0.5 = 0 and it reaches 20 m from the origin along x and z. The
    // trigger fills heights -25 to -15 and reaches 200 m, so there is room inside it with no
    // ground overhead.
    void SetUp() override {
        WorldFixture::SetUp();
        engine::GameObject* g = e.createObject("ground");
        g->transform().setPosition({0, -0.5f, 0});
        g->addComponent<engine::BoxCollider>()->setSize(vec3(40, 1, 40));
        engine::GameObject* t = e.createObject("UnderTerrain");
        t->transform().setPosition({0, -20, 0});
        auto* box = t->addComponent<engine::BoxCollider>();
        box->setSize(vec3(400, 10, 400));
        box->setTrigger(true);
        t->addComponent<UnderTerrainTrigger>();
    }
    // A 2 m cube already falling at 5 m/s. Started at height -17 it spans -18 to -16, wholly
    // inside the trigger.
    engine::Rigidbody* crate(vec3 at) {
        engine::GameObject* o = e.createObject("crate");
        o->transform().setPosition(at);
        o->addComponent<engine::BoxCollider>()->setSize(vec3(2, 2, 2));
        auto* rb = o->addComponent<engine::Rigidbody>();
        rb->setVelocity({0, -5, 0});
        return rb;
    }
};

TEST_F(UnderTerrainTest, FallenThroughIsPutOneMetreAboveTheGroundAndStopped) {
    engine::Rigidbody* rb = crate({3, -17, 4});
    // Without gravity the crate stays where it is put and gains no new speed before the checks.
    rb->setUseGravity(false);
    e.stepFrames(3);
    EXPECT_NEAR(rb->transform().position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(rb->transform().position().y, 1.0f, 0.2f) << "1 m above the ground's top at 0, not above its own top";
    EXPECT_NEAR(rb->velocity().y, 0.0f, 0.5f);
}

TEST_F(UnderTerrainTest, NothingSolidAboveStaysWhereItIs) {
    engine::Rigidbody* rb = crate({150, -17, 4}); // beyond the ground's edge
    rb->setUseGravity(false);
    e.stepFrames(3);
    // Three frames at 5 m/s lower it only slightly from -17, whereas a rescue would have put it
    // near 1. Neither the trigger's box nor the crate's own may count as ground.
    EXPECT_LT(rb->transform().position().y, -10.0f);
    EXPECT_NEAR(rb->transform().position().x, 150.0f, 1e-3f);
}
