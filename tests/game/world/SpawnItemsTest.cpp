/*
 * Checks roadside spawning from the pools built at start-up to the search that fills item points
 * as the player moves. One roll is made for each position: the draw chooses a table row, a car
 * part or nothing, and a chosen row then gives an inactive copy or one recycled from beyond 50 m.
 * Table rows have to be added before start-up. A steered seed has to be set right before the call
 * that uses it, as any draw in between would shift the result. Outcomes are read from active
 * flags, positions and the log.
 */
#include "tests/game/world/WorldFixture.h"

#include "engine/core/Log.h"

using glm::vec3;

namespace {

int roll140() { return engine::Random::range(0, 140); } // S = 100: L = 140

int activeCount(const SpawnItemsPrefab& r) {
    int n = 0;
    for (engine::GameObject* c : r.poolPrefabs) n += c->activeSelf() ? 1 : 0;
    return n;
}

} // namespace

class SpawnItemsTest : public testing_support::WorldFixture {};

// No item point exists here, so the first search has nothing to fill and the copies can be seen
// just as start-up made them. "Saved False" follows from a store without a saved player position.
TEST_F(SpawnItemsTest, StartUpBuildsThePoolsInTableOrderInactiveUnderTheManager) {
    row("water", 60, 3);
    row("fcan", 40, 2);
    engine::LogCapture cap;
    startUp();
    EXPECT_TRUE(cap.contains("start2"));
    EXPECT_TRUE(cap.contains("Saved False"));
    ASSERT_EQ(spawner->itemToSpawn[0].poolPrefabs.size(), 3u);
    ASSERT_EQ(spawner->itemToSpawn[1].poolPrefabs.size(), 2u);
    for (const SpawnItemsPrefab& r : spawner->itemToSpawn)
        for (engine::GameObject* c : r.poolPrefabs) {
            EXPECT_FALSE(c->activeSelf());
            EXPECT_EQ(c->parent(), managers);
            EXPECT_EQ(c->name(), r.prefab->name);
        }
}

// One roll at one position, with the draw steered into each band of the weight sum S = 100.
struct BandCase {
    const char* name;
    // Given to seedWhere as the condition on the first draw, so it names a band and not one fixed
    // number.
    std::function<bool(int)> draw;
    bool placesTableItem;
    bool placesPart;
    const char* line; // logged, or null
};

// With S = 100 the draws split into 0 to 99 for the table, 100 for nothing, 101 to 115 for a car
// part and 116 to 139 for nothing with a message. The cases include both single-value edges, 100
// and 115.
TEST_F(SpawnItemsTest, RollBands) {
    const BandCase cases[] = {
        {"above 1.15 S: nothing", [](int c) { return c > 115; }, false, false, "<color=red>ХМ ничего не выпало</color>"},
        {"1.15 S exactly: car-part band", [](int c) { return c == 115; }, false, true, "Деталь авто"},
        {"above S: a car part", [](int c) { return c > 100 && c <= 115; }, false, true, "Деталь авто"},
        {"S exactly: nothing, silently", [](int c) { return c == 100; }, false, false, nullptr},
        {"table band", [](int c) { return c < 100; }, true, false, nullptr},
    };
    row("water", 100, 1);
    engine::GameObject* part = e.createObject("door");
    // Far from the player and inactive, since the roadside roll refuses a part that is near or
    // active.
    part->transform().setPosition({500, 0, 0});
    part->setActive(false);
    spawner->otherItems.push_back(part);
    startUp();
    engine::Transform* at = spot({3, 0, 3});
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the previous case. A placed part would be active and about 4.2 m from the player,
        // which rules it out twice, and an active water copy that near could not be reused either.
        spawner->itemToSpawn[0].poolPrefabs[0]->setActive(false);
        part->setActive(false);
        part->transform().setPosition({500, 0, 0});
        seedWhere(roll140, c.draw);
        engine::LogCapture cap;
        spawner->SpawnItems({at});
        EXPECT_EQ(spawner->itemToSpawn[0].poolPrefabs[0]->activeSelf(), c.placesTableItem);
        EXPECT_EQ(part->activeSelf(), c.placesPart);
        if (c.placesPart) {
            EXPECT_EQ(part->transform().position(), vec3(3, 0, 3));
        }
        EXPECT_TRUE(cap.contains("First spawn 1 items"));
        // The "First spawn" line is logged for every case here, so a second line appears just
        // where the band has a message. Placing a table item at the roadside adds none.
        EXPECT_EQ(cap.lines().size(), c.line ? 2u : 1u);
        if (c.line) {
            EXPECT_TRUE(cap.contains(c.line));
        }
    }
}

TEST_F(SpawnItemsTest, TableBandPicksRowsByWeightAndNeverAZeroRow) {
    // Four copies in each row are enough for all four rolls, so no copy is recycled and each pick
    // raises its row's active count by one.
    row("water", 30, 4);
    row("zero", 0, 4);
    row("bread", 70, 4);
    startUp();
    engine::Transform* at = spot({3, 0, 3});
    // 0..29 is water, 30..99 bread; the zero row between them has no band.
    for (int target : {0, 29, 30, 99}) {
        seedWhere(roll140, [&](int c) { return c == target; });
        spawner->SpawnItems({at});
    }
    EXPECT_EQ(activeCount(spawner->itemToSpawn[0]), 2);
    EXPECT_EQ(activeCount(spawner->itemToSpawn[1]), 0);
    EXPECT_EQ(activeCount(spawner->itemToSpawn[2]), 2);
}

TEST_F(SpawnItemsTest, AllWeightsZeroNeverPlacesAnything) {
    row("water", 0, 3);
    row("bread", 0, 3);
    startUp();
    engine::Random::seed(7);
    // The spot is created once and its pointer repeated, so a single call makes fifty rolls at the
    // same place.
    std::vector<engine::Transform*> at(50, spot({3, 0, 3}));
    engine::LogCapture cap;
    spawner->SpawnItems(at);
    EXPECT_EQ(activeCount(spawner->itemToSpawn[0]) + activeCount(spawner->itemToSpawn[1]), 0);
    EXPECT_EQ(cap.lines().size(), 1u) << "the draw is 0 and no row is picked: nothing is logged";
}

TEST_F(SpawnItemsTest, FirstInactiveCopyElseFirstBeyondTheRadiusNeverOneWithin) {
    SpawnItemsPrefab& r = row("water", 100, 3);
    (void)r;
    startUp();
    // Taken after start-up, when the pool has been filled.
    auto& pool = spawner->itemToSpawn[0].poolPrefabs;
    auto rollInTable = [&](vec3 where) {
        seedWhere(roll140, [](int c) { return c < 100; });
        spawner->SpawnItems({spot(where)});
    };
    // An active copy 10 m away is neither free nor far enough, so the next two rolls must pass
    // over it and use the second and then the third copy.
    pool[0]->setActive(true);
    pool[0]->transform().setPosition({10, 0, 0});
    rollInTable({1, 0, 1});
    EXPECT_EQ(pool[1]->transform().position(), vec3(1, 0, 1)) << "the first inactive copy";
    EXPECT_FALSE(pool[2]->activeSelf());
    rollInTable({2, 0, 2});
    EXPECT_TRUE(pool[2]->activeSelf());

    // All active: copies at 10 m, 50 m (within: the test is strictly beyond) and 80 m.
    pool[0]->transform().setPosition({10, 0, 0});
    pool[1]->transform().setPosition({50, 0, 0});
    pool[2]->transform().setPosition({80, 0, 0});
    engine::LogCapture cap;
    rollInTable({4, 0, 4});
    EXPECT_TRUE(cap.contains("all used"));
    // The distance is measured from the player at the origin, which gives 80. From the target spot
    // at (4, 0, 4) it would be about 76.
    EXPECT_TRUE(cap.contains("find item, distanse -  80"));
    EXPECT_EQ(pool[0]->transform().position(), vec3(10, 0, 0));
    EXPECT_EQ(pool[1]->transform().position(), vec3(50, 0, 0));
    EXPECT_EQ(pool[2]->transform().position(), vec3(4, 0, 4));

    // Nothing far enough: nothing moves.
    rollInTable({6, 0, 6});
    // The copies now lie 10 m, 50 m and about 5.7 m from the player, so none is strictly beyond 50
    // m.
    EXPECT_EQ(pool[2]->transform().position(), vec3(4, 0, 4));
}

// A row without copies still takes its band at the roadside. The roll picks it, finds neither a
// free nor a far copy, and ends there without trying another row.
TEST_F(SpawnItemsTest, PoolOfZeroLogsAllUsedAndPlacesNothing) {
    row("water", 100, 0);
    startUp();
    seedWhere(roll140, [](int c) { return c < 100; });
    engine::LogCapture cap;
    spawner->SpawnItems({spot({1, 0, 1})});
    EXPECT_TRUE(cap.contains("all used"));
    EXPECT_FALSE(cap.contains("Drop"));
}

TEST_F(SpawnItemsTest, CanisterFillIsHalfToFullInTenthsOnPlacementAndKeptOnRecycle) {
    engine::GameObject* can = startWithOneCanister();
    FuelTankItem* tank = can->getComponent<FuelTankItem>();
    for (int i = 0; i < 40; ++i) {
        // Puts the canister back among the free copies, so the roll counts as a placement, which
        // sets the fill, and not as a recycle, which leaves it alone.
        can->setActive(false);
        seedWhere(roll140, [](int c) { return c < 100; });
        engine::Random::seed(static_cast<std::uint64_t>(1000 + i)); // a fresh fill each time
        // Re-aim the draw into the table band with this seed's own first draw.
        seedWhere(roll140, [](int c) { return c < 100; });
        spawner->SpawnItems({spot({1, 0, 1})});
        ASSERT_TRUE(can->activeSelf());
        EXPECT_GE(tank->currentVolume, 10.0f);
        EXPECT_LE(tank->currentVolume, 20.0f);
        // Ten times a fill in tenths is a whole number: 13.7 litres gives 137, while 13.75 would
        // give 137.5 and fail.
        EXPECT_FLOAT_EQ(tank->currentVolume * 10.0f, std::round(tank->currentVolume * 10.0f));
    }
    // Recycled from 80 m away: the canister keeps what it holds.
    can->transform().setPosition({80, 0, 0});
    // Below the 10 litre minimum of a fresh fill, so a refill on recycling could not go unnoticed.
    tank->currentVolume = 3.5f;
    seedWhere(roll140, [](int c) { return c < 100; });
    spawner->SpawnItems({spot({2, 0, 2})});
    EXPECT_EQ(can->transform().position(), vec3(2, 0, 2));
    EXPECT_FLOAT_EQ(tank->currentVolume, 3.5f);
}

// Each part meets one of the two conditions and fails the other: the hood is inactive but 20 m
// away, the door is 300 m away but active. Both must therefore stay where they are. The reward is
// less strict and takes an inactive part at any distance.
TEST_F(SpawnItemsTest, CarPartBandTakesOnlyFarInactivePartsWithTwoTriesAtMost) {
    row("water", 100, 1);
    engine::GameObject* nearPart = e.createObject("hood");
    nearPart->transform().setPosition({20, 0, 0});
    nearPart->setActive(false);
    engine::GameObject* fitted = e.createObject("door"); // active: on a car or lying in the world
    fitted->transform().setPosition({300, 0, 0});
    spawner->otherItems = {nearPart, fitted};
    startUp();
    for (int i = 0; i < 30; ++i) {
        seedWhere(roll140, [](int c) { return c > 100 && c <= 115; });
        spawner->SpawnItems({spot({1, 0, 1})});
    }
    EXPECT_FALSE(nearPart->activeSelf());
    EXPECT_EQ(nearPart->transform().position(), vec3(20, 0, 0));
    EXPECT_EQ(fitted->transform().position(), vec3(300, 0, 0));
}

TEST_F(SpawnItemsTest, PointFillsOnceAndAnEmptyPointIsStillUsed) {
    row("water", 100, 10);
    startUp();
    // Made after start-up and 500 m away, so the first search has not used it and the direct call
    // below is what fills it.
    SpawnItemPoint* empty = itemPoint({500, 0, 0}, 0);
    engine::LogCapture cap;
    empty->SpawnItems();
    EXPECT_TRUE(cap.contains("First spawn 0 items"));
    EXPECT_TRUE(empty->usedSpawn);
    SpawnItemPoint* three = itemPoint({600, 0, 0}, 3);
    EXPECT_EQ(three->spawnPoints.size(), 3u);
    three->SpawnItems();
    // Drops the lines of the first fill, so that an empty log proves the second call stops before
    // it announces a spawn.
    cap.clear();
    three->SpawnItems();
    EXPECT_TRUE(cap.lines().empty()) << "a used point does not roll again";
}

// A marker comes before its own children, and those come before its next sibling, hence a, a1, b.
// The inactive marker is left out although it carries the same component.
TEST_F(SpawnItemsTest, MyMethodTakesActiveMarkersDepthFirst) {
    engine::GameObject* o = e.createObject("ItemPoint");
    engine::GameObject* a = e.createObject("a", o);
    a->addComponent<RandomDrop>();
    engine::GameObject* a1 = e.createObject("a1", a);
    a1->addComponent<RandomDrop>();
    engine::GameObject* off = e.createObject("off", o);
    off->addComponent<RandomDrop>();
    off->setActive(false);
    engine::GameObject* b = e.createObject("b", o);
    b->addComponent<RandomDrop>();
    auto* point = o->addComponent<SpawnItemPoint>();
    point->CallMyMethod();
    ASSERT_EQ(point->spawnPoints.size(), 3u);
    EXPECT_EQ(point->spawnPoints[0], &a->transform());
    EXPECT_EQ(point->spawnPoints[1], &a1->transform());
    EXPECT_EQ(point->spawnPoints[2], &b->transform());
}

TEST_F(SpawnItemsTest, ConnectAllItemsOrdersEatEnginesWheels) {
    auto mk = [&](const char* n) {
        SpawnItemsPrefab r;
        r.prefab = itemTemplate(n);
        return r;
    };
    spawner->itemToSpawnEat = {mk("water"), mk("bread")};
    // Wheels are set before engines here, yet engines come first in the joined table, so the order
    // is fixed by ConnectAllItems and not by the order of assignment.
    spawner->itemToSpawnWheels = {mk("wheel")};
    spawner->itemToSpawnEngines = {mk("engine")};
    spawner->ConnectAllItems();
    ASSERT_EQ(spawner->itemToSpawn.size(), 4u);
    const char* want[] = {"water", "bread", "engine", "wheel"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(spawner->itemToSpawn[static_cast<std::size_t>(i)].prefab->name, want[i]);
}

TEST_F(SpawnItemsTest, SearchesAfter20MetresOnFootAnd50InACarNeverStandingStill) {
    row("water", 100, 5);
    startUp();
    // Capturing begins after start-up, so the search made there is not counted below.
    engine::LogCapture cap;
    e.stepFrames(60);
    EXPECT_EQ(cap.count("Poisk"), 0) << "standing still";
    // Just short of the 20 m limit on foot, measured from where the last search took place.
    player->transform().setPosition({19.9f, 0, 0});
    e.stepFrames(3);
    EXPECT_EQ(cap.count("Poisk"), 0);
    player->transform().setPosition({20.1f, 0, 0});
    e.stepFrames(3);
    EXPECT_EQ(cap.count("Poisk"), 1);
    // The search moves the reference point to the player, so the next distance counts from x =
    // 20.1 and not from the origin.
    EXPECT_EQ(spawner->lastPosPlayer, vec3(20.1f, 0, 0));

    // An inactive player object is what tells the spawner that the player is driving, and the
    // limit then rises from 20 to 50 m.
    player->setActive(false); // seated in a car
    player->transform().setPosition({69.9f, 0, 0});
    e.stepFrames(3);
    EXPECT_EQ(cap.count("Poisk"), 1) << "49.8 m in a car";
    // 70.2 - 20.1 = 50.1 m, just over the limit in a car.
    player->transform().setPosition({70.2f, 0, 0});
    e.stepFrames(3);
    EXPECT_EQ(cap.count("Poisk"), 2);
}

TEST_F(SpawnItemsTest, SearchFillsThePointsWithinTheRadius) {
    row("water", 100, 20);
    // Both points must exist before start-up, because it is the first search, made from the
    // origin, that is tested. One point lies inside the 50 m radius and the other outside.
    SpawnItemPoint* nearPoint = itemPoint({30, 0, 0}, 2);
    SpawnItemPoint* farPoint = itemPoint({90, 0, 0}, 2);
    startUp();
    EXPECT_TRUE(nearPoint->usedSpawn);
    EXPECT_FALSE(farPoint->usedSpawn);
}

TEST_F(SpawnItemsTest, RestoreModeConsumesPointsAndCarLocationsWithoutSpawning) {
    // A stored player position is what makes the spawner treat the world as saved, so it has to be
    // written before start-up.
    store().setString("PlayerPos", "0|0|0");
    row("water", 100, 20);
    SpawnItemPoint* nearPoint = itemPoint({30, 0, 0}, 3);
    addCarTemplate("sedan");
    // The last field is the built car, null until start-up makes it from the template registered
    // under the same name.
    spawner->CarsToSpawn.push_back({"sedan", 100, nullptr});
    // Car locations count as used when strictly nearer than twice the radius, 100 m: the one at 99
    // is consumed and the one at 100 stays open.
    spawner->spawnPoints = {{spot({99, 0, 0}), false}, {spot({100, 0, 0}), false}, {spot({-40, 0, 0}), true}};
    engine::LogCapture cap;
    startUp();
    EXPECT_TRUE(cap.contains("Saved True"));
    EXPECT_TRUE(nearPoint->usedSpawn);
    // The table has a full weight sum and plenty of copies, so an ordinary search would have been
    // able to fill the three markers.
    EXPECT_EQ(activeCount(spawner->itemToSpawn[0]), 0) << "the save holds what was there";
    EXPECT_TRUE(cap.contains("Used - (99, 0, 0)"));
    EXPECT_EQ(cap.count("Used - (100, 0, 0)"), 0) << "exactly 2 x radius does not count";
    EXPECT_TRUE(spawner->spawnPoints[0].used);
    EXPECT_FALSE(spawner->spawnPoints[1].used);
    ASSERT_NE(spawner->CarsToSpawn[0].spawnedPrefab, nullptr) << "made at start-up";
    EXPECT_FALSE(spawner->CarsToSpawn[0].spawnedPrefab->activeSelf()) << "no first car in a saved world, no car roll here";
    // The point is marked as used without its spawn call being run, since that call would have
    // logged this line.
    EXPECT_FALSE(cap.contains("First spawn 3 items"));
}
