/*
 * Tests how the roadside spawner creates, places and moves cars, and how the separate CarSpawner
 * component marks its locations. The fixture supplies two weighted car rows and a spot for the
 * first car; a test that needs other rows changes them before startUp(). The roll tests then
 * replace spawnPoints, aim the random draw with seedWhere, call SpawnCar() once and compare the
 * car, the location's used flag and the captured log lines. Distances are along one axis from the
 * player at the origin, so a spot's coordinate is also its distance.
 */
#include "tests/game/world/WorldFixture.h"

#include "engine/core/Log.h"
#include "game/world/CarSpawnPoint.h"
#include "game/world/CarSpawner.h"

using glm::vec3;

class CarSpawnTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        for (const char* n : {"sedan", "hatch"}) addCarTemplate(n);
        // The weights add up to A = 100, the sum that roll200 and the bands in the roll cases rely
        // on. Changing a weight here means changing those numbers too.
        spawner->CarsToSpawn = {{"sedan", 60, nullptr}, {"hatch", 40, nullptr}};
        spawner->firstNameCar = "sedan";
        engine::Transform* first = spot({5, 0, 8});
        // The quarter turn lets the first test see that the car takes the spot's rotation and not
        // only its position.
        first->setEulerAngles({0, 90, 0});
        spawner->spawnFirst = first;
    }
    // Has to draw from the same range as SpawnCar(), because a seed chosen with this roll only
    // helps if the spawner's own first draw gives the same number. The range is 2 x A, so about
    // half of the draws leave the location empty.
    static int roll200() { return engine::Random::range(0, 200); } // A = 100
};

// Both rows have their car after start-up, but only the one named by firstNameCar is active.
TEST_F(CarSpawnTest, FirstCarStandsAtItsSpotAsRowZeroTheOthersWaitInactive) {
    startUp();
    engine::GameObject* car = spawner->CarsToSpawn[0].spawnedPrefab;
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->activeSelf());
    ASSERT_NE(spawner->CarsToSpawn[1].spawnedPrefab, nullptr);
    EXPECT_FALSE(spawner->CarsToSpawn[1].spawnedPrefab->activeSelf());
    EXPECT_EQ(car->name(), "sedan");
    EXPECT_EQ(car->transform().position(), vec3(5, 0, 8));
    EXPECT_NEAR(car->transform().eulerAngles().y, 90.0f, 1e-3f);
}

struct CarRollCase {
    const char* name;
    std::function<bool(int)> draw;
    // Also the index into CarsToSpawn that is expected to hold a car afterwards.
    int row; // -1: no car
    // The result line logged besides the search line, or null when the outcome is silent.
    const char* line;
};

TEST_F(CarSpawnTest, CarRollHalfEmptyThenByWeight) {
    spawner->CarsToSpawn[0].spawnedPrefab = nullptr;
    // Matches neither row, so start-up puts no first car on the road.
    spawner->firstNameCar = "none";
    startUp();
    const CarRollCase cases[] = {
        {"above A: nobody comes", [](int b) { return b > 100; }, -1, "<color=yellow>ХМ ничего не выпало</color>"},
        {"A exactly: nobody, silently", [](int b) { return b == 100; }, -1, nullptr},
        {"first row", [](int b) { return b < 60; }, 0, "<color=blue>sedan</color>"},
        {"second row", [](int b) { return b >= 60 && b < 100; }, 1, "<color=blue>hatch</color>"},
    };
    for (const CarRollCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Start-up and earlier cases leave cars in the rows. Without this reset the roll would
        // find an existing car and the null checks below would mean nothing.
        for (SpawnCarPrefab& r : spawner->CarsToSpawn) r.spawnedPrefab = nullptr;
        spawner->spawnPoints = {{spot({30, 0, 0}), false}};
        seedWhere(roll200, c.draw);
        engine::LogCapture cap;
        spawner->SpawnCar();
        EXPECT_TRUE(spawner->spawnPoints[0].used) << "marked whatever came";
        EXPECT_TRUE(cap.contains("<color=green>Find SpawnCar</color>"));
        for (int i = 0; i < 2; ++i) EXPECT_EQ(spawner->CarsToSpawn[static_cast<std::size_t>(i)].spawnedPrefab != nullptr, i == c.row);
        if (c.row >= 0) {
            engine::GameObject* car = spawner->CarsToSpawn[static_cast<std::size_t>(c.row)].spawnedPrefab;
            EXPECT_EQ(car->transform().position(), vec3(30, 0, 0));
            EXPECT_NEAR(glm::length(car->transform().eulerAngles()), 0.0f, 1e-3f);
        }
        // The search line is there in every case; a result line makes it two.
        EXPECT_EQ(cap.lines().size(), c.line ? 2u : 1u);
        if (c.line) {
            EXPECT_TRUE(cap.contains(c.line));
        }
    }
}

TEST_F(CarSpawnTest, ExistingCarMovesOnlyWhenInactiveOrBeyond700Metres) {
    startUp();
    engine::GameObject* car = spawner->CarsToSpawn[0].spawnedPrefab;
    // The limit is strict: an active car at exactly 700 m stays, one at 700.5 m moves. An inactive
    // car moves even from 10 m.
    struct Case {
        vec3 at;
        bool active;
        bool moves;
    } cases[] = {{{700, 0, 0}, true, false}, {{700.5f, 0, 0}, true, true}, {{10, 0, 0}, false, true}};
    for (const Case& c : cases) {
        car->transform().setPosition(c.at);
        car->setActive(c.active);
        spawner->spawnPoints = {{spot({-30, 0, 0}), false}};
        seedWhere(roll200, [](int b) { return b < 60; });
        engine::LogCapture cap;
        spawner->SpawnCar();
        EXPECT_TRUE(cap.contains("<color=blue> Уже был спавнsedan</color>"));
        EXPECT_EQ(car->transform().position(), c.moves ? vec3(-30, 0, 0) : c.at) << c.at.x;
        // The inactive car has to be switched on as it is moved, and the location counts as used
        // even when the car stays where it was.
        EXPECT_TRUE(car->activeSelf());
        EXPECT_TRUE(spawner->spawnPoints[0].used);
    }
}

TEST_F(CarSpawnTest, OnlyFreeLocationsStrictlyWithinTwiceTheRadiusRoll) {
    startUp();
    // With a radius of 50 the limit is 100: 99.9 rolls and 100 does not. The two used locations,
    // at 5000 and 3, show that distance plays no part in the "disable" line.
    spawner->spawnPoints = {{spot({99.9f, 0, 0}), false}, {spot({100, 0, 0}), false}, {spot({5000, 0, 0}), true}, {spot({3, 0, 0}), true}};
    engine::LogCapture cap;
    spawner->SpawnCar();
    EXPECT_EQ(cap.count("<color=green>Find SpawnCar</color>"), 1);
    EXPECT_EQ(cap.count("<color=green>Find disable SpawnCar</color>"), 2) << "every used location, near or far";
    EXPECT_TRUE(spawner->spawnPoints[0].used);
    EXPECT_FALSE(spawner->spawnPoints[1].used) << "exactly 2 x radius is out";
}

TEST_F(CarSpawnTest, EmptyCarTableConsumesTheLocationWithoutACar) {
    // Cleared before startUp(), so there are neither cars nor weights; the single line expected
    // below is the search line.
    spawner->CarsToSpawn.clear();
    startUp();
    spawner->spawnPoints = {{spot({10, 0, 0}), false}};
    engine::LogCapture cap;
    spawner->SpawnCar();
    EXPECT_TRUE(spawner->spawnPoints[0].used);
    EXPECT_EQ(cap.lines().size(), 1u);
}

TEST_F(CarSpawnTest, GetAllCarsToSpawnWeighsByFolderOrderAndNeverWraps) {
    // Drops the sedan and hatch templates of the set-up, which would otherwise join the list and
    // shift the weights.
    e.assets().clear();
    const char* names[] = {"a", "b", "c", "d", "e", "f", "g", "h"};
    for (const char* n : names) addCarTemplate(n);
    engine::LogCapture cap;
    spawner->GetAllCarsToSpawn();
    // Each weight is 18 less than the one before: 100, 82, 64 and so on down to 10. The next would
    // be -8, so it is held at 1, as is the one after.
    const int want[] = {100, 82, 64, 46, 28, 10, 1, 1};
    ASSERT_EQ(spawner->CarsToSpawn.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(spawner->CarsToSpawn[i].prefabNameResources, names[i]);
        EXPECT_EQ(spawner->CarsToSpawn[i].chanse, want[i]);
        EXPECT_EQ(spawner->CarsToSpawn[i].spawnedPrefab, nullptr);
        EXPECT_TRUE(cap.contains(names[i]));
    }
}

TEST_F(CarSpawnTest, GetAllCarSpawnCollectsMarkersUnderTheManager) {
    engine::GameObject* a = e.createObject("carSpot");
    a->addComponent<CarSpawnPoint>();
    a->transform().setPosition({150, 0, 4});
    engine::GameObject* b = e.createObject("carSpot");
    b->addComponent<CarSpawnPoint>();
    // This stale entry must be gone afterwards, as only the two markers are counted.
    spawner->spawnPoints = {{spot({1, 0, 0}), true}};
    spawner->GetAllCarSpawn();
    ASSERT_EQ(spawner->spawnPoints.size(), 2u);
    EXPECT_EQ(spawner->spawnPoints[0].position, &a->transform());
    EXPECT_FALSE(spawner->spawnPoints[0].used);
    EXPECT_EQ(a->parent(), managers);
    // Moving the marker under the manager must not shift it in the world.
    EXPECT_EQ(a->transform().position(), vec3(150, 0, 4));
}

TEST_F(CarSpawnTest, ClearAllPrefsWipesTheStore) {
    store().setString("PlayerPos", "1|2|3");
    engine::LogCapture cap;
    spawner->ClearAllPrefs();
    EXPECT_FALSE(store().hasKey("PlayerPos"));
    EXPECT_TRUE(cap.contains("DeletedPrefs"));
}

TEST_F(CarSpawnTest, CarSpawnerRollsEachNearLocationOnceAndCreatesNothing) {
    startUp();
    engine::GameObject* o = e.createObject("CarSpawner");
    auto* cs = o->addComponent<CarSpawner>();
    cs->player = &player->transform();
    cs->spawnChance = 100.0f;
    cs->spawnPoints = {{spot({49, 0, 0}), false}, {spot({51, 0, 0}), false}};
    // Counted after the spots exist, so any further root object would come from the spawner
    // itself.
    const std::size_t before = e.rootObjects().size();
    e.stepFrames(3);
    EXPECT_TRUE(cs->spawnPoints[0].used);
    EXPECT_FALSE(cs->spawnPoints[1].used);
    EXPECT_TRUE(cs->spawnCompletedFlag());
    EXPECT_EQ(e.rootObjects().size(), before);
}
