/*
 * Checks what SpawnForReward puts at the drop point ahead of the player, and what it logs, in a
 * started scene. The tests fill the item table or the list of loose parts first, because start-up
 * builds the pools from the table. They then seed the generator so that the first draw lands in a
 * chosen band, and call the spawner. With a weight sum of 100, draws 0 to 99 pick a table row and
 * 101 to 129 a car part, and a try that yields nothing is repeated up to fifty times.
 */
#include "tests/game/world/WorldFixture.h"

#include "engine/core/Log.h"

using glm::vec3;

namespace {
const vec3 kDrop(0, 1.4f, 4); // 4 m ahead of the player at the origin facing +z, 1.4 m up
// The bounds must match the spawner's own first draw for a weight sum of 100, or a seed found with
// this would not predict what the spawner rolls.
int roll130() { return engine::Random::range(0, 130); }
} // namespace

class SpawnForRewardTest : public testing_support::WorldFixture {};

TEST_F(SpawnForRewardTest, FreeCopyInTheDrawnRowDropsInFrontWithAFill) {
    row("fcan", 100, 2);
    startUp();
    seedWhere(roll130, [](int d) { return d < 100; });
    engine::LogCapture cap;
    spawner->SpawnForReward();
    engine::GameObject* can = spawner->itemToSpawn[0].poolPrefabs[0];
    EXPECT_TRUE(can->activeSelf());
    EXPECT_EQ(can->transform().position(), kDrop);
    // The template leaves the tank at 0, so 10 or more shows that the drop itself filled it, to at
    // least half of its 20 litres.
    EXPECT_GE(can->getComponent<FuelTankItem>()->currentVolume, 10.0f);
    EXPECT_EQ(cap.count("Droping count 1"), 1);
    EXPECT_TRUE(cap.contains("Drop"));
    EXPECT_FALSE(cap.contains("Droping count 2"));
}

// The sole copy is active, so the spawner has to fall back on one beyond the radius, here 90 m
// away. Unlike recycling at the roadside, the reward refills it.
TEST_F(SpawnForRewardTest, RecycledCanisterFromFarAwayIsRefilled) {
    engine::GameObject* can = startWithOneCanister();
    can->setActive(true);
    can->transform().setPosition({0, 0, 90});
    FuelTankItem* tank = can->getComponent<FuelTankItem>();
    tank->currentVolume = 0.5f;
    seedWhere(roll130, [](int d) { return d < 100; });
    engine::LogCapture cap;
    spawner->SpawnForReward();
    EXPECT_TRUE(cap.contains("all used"));
    EXPECT_TRUE(cap.contains("find item, distanse -  90"));
    EXPECT_EQ(can->transform().position(), kDrop);
    EXPECT_GE(tank->currentVolume, 10.0f);
}

TEST_F(SpawnForRewardTest, NothingToGiveTriesFiftyTimes) {
    row("water", 100, 1);
    startUp();
    engine::GameObject* w = spawner->itemToSpawn[0].poolPrefabs[0];
    w->setActive(true);
    w->transform().setPosition({0, 0, 10}); // within the radius: never taken
    // No draw can succeed here, so the seed merely makes the run repeatable.
    engine::Random::seed(3);
    engine::LogCapture cap;
    spawner->SpawnForReward();
    // The expected 1 holds for i = 1 just when count compares whole lines, since counts 10 to 19
    // begin with the same text.
    for (int i = 1; i <= 50; ++i) EXPECT_EQ(cap.count("Droping count " + std::to_string(i)), 1) << i;
    EXPECT_FALSE(cap.contains("Droping count 51"));
    EXPECT_TRUE(cap.contains(" no Droping"));
    EXPECT_EQ(w->transform().position(), vec3(0, 0, 10));
}

// The empty share (a heavy row without copies) makes most roadside rolls place nothing; a watched
// video still always gives what a stocked row has.
TEST_F(SpawnForRewardTest, TheEmptyShareNeverTakesTheReward) {
    row("water", 1, 1);
    SpawnItemsPrefab nothing;
    // If this row took part, 250 of 251 table draws would pick it, and fifty such draws would all
    // miss the water about 82 times in 100. Forty seeds in a row would then hardly pass.
    nothing.chanse = 250;
    spawner->itemToSpawn.push_back(nothing);
    startUp();
    engine::GameObject* w = spawner->itemToSpawn[0].poolPrefabs[0];
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        // Frees the copy again. Left active at the drop point it would be within the radius, and
        // the next reward could not take it.
        w->setActive(false);
        engine::Random::seed(seed);
        engine::LogCapture cap;
        spawner->SpawnForReward();
        EXPECT_TRUE(w->activeSelf()) << "seed " << seed;
        EXPECT_FALSE(cap.contains(" no Droping")) << "seed " << seed;
    }
}

// Without rows the draw is 0 and picks nothing, yet the tries still run up to the fiftieth before
// the spawner gives up.
TEST_F(SpawnForRewardTest, EmptyTableAndNoPartsGiveNothing) {
    startUp();
    engine::LogCapture cap;
    spawner->SpawnForReward();
    EXPECT_TRUE(cap.contains(" no Droping"));
    EXPECT_TRUE(cap.contains("Droping count 50"));
}

// Which car parts the drop may take: inactive at any distance, or loose and beyond the radius.
TEST_F(SpawnForRewardTest, CarPartRules) {
    struct Case {
        const char* name;
        vec3 at;
        bool active;
        bool fitted;
        bool taken;
    } cases[] = {
        {"inactive and near", {0, 0, 5}, false, false, true},
        {"inactive and fitted", {0, 0, 5}, false, true, true},
        {"loose beyond the radius", {0, 0, 80}, true, false, true},
        {"loose within the radius", {0, 0, 30}, true, false, false},
        {"fitted on a car far away", {0, 0, 80}, true, true, false},
    };
    row("water", 100, 1);
    engine::GameObject* car = e.createObject("car");
    // The car stands beyond the radius, so the active part fitted to it is refused for being
    // fitted and not for being near.
    car->transform().setPosition({0, 0, 80});
    startUp();
    // Its one copy lies within the radius, so the table band never succeeds.
    engine::GameObject* w = spawner->itemToSpawn[0].poolPrefabs[0];
    w->setActive(true);
    w->transform().setPosition({0, 0, 10});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* part = e.createObject("door");
        if (c.fitted) part->setParent(car);
        part->transform().setPosition(c.at);
        part->setActive(c.active);
        // Replaces the list, so a part left by an earlier case cannot be taken in place of this
        // one.
        spawner->otherItems = {part};
        // Steers just the first draw into the part band. A refused part leads to further tries
        // with unsteered draws, which is why the water must be out of reach too.
        seedWhere(roll130, [](int d) { return d > 100; });
        engine::LogCapture cap;
        spawner->SpawnForReward();
        EXPECT_EQ(part->transform().position() == kDrop, c.taken);
        // A refused case still logs its "Droping count" lines, so this needs a match on the whole
        // line "Drop".
        EXPECT_EQ(cap.contains("Drop"), c.taken);
        if (c.taken) {
            EXPECT_TRUE(part->activeSelf());
        }
    }
}
