// The world save and restore: the odometer's distance events, the items and cars near the
// player, the saved world coming back on the spawner's first frame, and a save killed at any
// moment leaving one whole world.
#include "tests/game/persistence/PersistenceFixture.h"

#include "engine/core/NumberText.h"
#include "engine/input/Input.h"
#include "tests/support/KilledChild.h"

#include <cmath>
#include <random>

using glm::vec3;

namespace {

// Values a test stores before startUp are met by the restore on the first frame; values stored
// after it meet just the save the test then makes.
class WorldSaveTest : public testing_support::PersistenceFixture {
protected:
    // Starts the spawner, the cars and the restore when the store holds a world.
    void startUp() { e.stepFrames(2); }
};

} // namespace

// A milestone counts when it lies strictly between the stored and the current reading: 1 to 150
// passes 10 and 100 but not 1 again, and 120 to 999 passes nothing until a later save reads more
// than 999.
TEST_F(WorldSaveTest, LongDistanceReportsEachMilestoneCrossedSinceTheStoredOdometer) {
    struct Case {
        const char* name;
        float stored; // < 0: no "odometr" in the store
        float current;
        std::vector<std::string> reported;
    } cases[] = {
        {"first save", -1.0f, 12.0f, {}},
        {"0.5 to 12", 0.5f, 12.0f, {R"({"Distance2":"1"})", R"({"Distance2":"10"})"}},
        {"from exactly 1", 1.0f, 150.0f, {R"({"Distance2":"10"})", R"({"Distance2":"100"})"}},
        {"to exactly 999", 120.0f, 999.0f, {}},
        {"past 999", 998.0f, 1200.0f, {R"({"Distance2":"999"})"}},
    };
    startUp();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own outbox file, because events() reads the whole pending list and
        // would otherwise see what earlier cases reported.
        platform::AnalyticsReporter::activate("key", dir.file(std::string(c.name) + ".db"));
        // A missing key is not the same as a reading of 0: 12 lies past 1 and 10, yet a first save
        // has to report neither.
        if (c.stored < 0.0f) store().deleteKey(StoreKeys::Odometr);
        else store().setFloat(StoreKeys::Odometr, c.stored);
        gm->odometr->rawValue = c.current;
        saver->SaveItems();
        EXPECT_EQ(events("LongDistance"), c.reported);
        EXPECT_EQ(store().getFloat(StoreKeys::Odometr), c.current);
    }
}

TEST_F(WorldSaveTest, ThePlayerAndTheMetersAreSavedAndTheOKeySaves) {
    startUp();
    player->transform().setPosition({1.5f, 0, -3});
    // The key goes down before the frame runs, so that the step sees it pressed; no test code
    // calls SaveItems here.
    input.keyDown(engine::KeyCode::O);
    e.step();
    input.keyUp(engine::KeyCode::O);
    EXPECT_EQ(store().getString(StoreKeys::PlayerPos), "1.5|0|-3");
    EXPECT_EQ(store().getFloat(StoreKeys::CurrentHealth), 80.0f);
    EXPECT_EQ(store().getFloat(StoreKeys::CurrentDehydration), 60.0f);
    // Dropping the shared store makes the next store() read the file again, so a value that was
    // set but never written out would be missing.
    engine::SettingsStore::resetShared();
    EXPECT_TRUE(store().hasKey(StoreKeys::PlayerPos)) << "on disk";
}

TEST_F(WorldSaveTest, ItemsNearThePlayerAreSavedWithTheirCanisterFuelOthersLoseOnlyTheirPlace) {
    std::vector<engine::GameObject*>& cans = poolRow("fcan", 3);
    startUp();
    // Old places are planted for copies 1 and 2 so that their absence after the save proves a
    // removal and not merely that nothing was written.
    store().setString(StoreKeys::item(0, 1), "9|9|9#0|0|0");
    store().setFloat(StoreKeys::itemFuel(0, 1), 7.5f);
    store().setString(StoreKeys::item(0, 2), "9|9|9#0|0|0");
    cans[0]->transform().setPosition({0, 1, 10}); // 10 m from the player
    cans[0]->transform().setEulerAngles({0, 90, 0});
    cans[0]->getComponent<FuelTankItem>()->currentVolume = 13.37f;
    cans[0]->setActive(true);
    cans[1]->transform().setPosition({0, 1, 60}); // beyond the radius
    cans[1]->getComponent<FuelTankItem>()->currentVolume = 3.0f;
    cans[1]->setActive(true);
    // cans[2] stays in its pool, inactive.
    engine::LogCapture log;
    saver->SaveItems();

    // The expected text comes from the same converter the save uses, so this checks which
    // placement went under which key, not the text format itself.
    const std::string placement = SaveItemManager::TransformItemToString(cans[0]->transform());
    EXPECT_EQ(store().getString(StoreKeys::item(0, 0)), placement);
    // Fuel is stored rounded to one decimal: 13.37 becomes 13.4.
    EXPECT_FLOAT_EQ(store().getFloat(StoreKeys::itemFuel(0, 0)), 13.4f);
    // The dash in dist-10 is a separator, not a minus: the player stands at (0, 1, 0) and the
    // canister at (0, 1, 10).
    EXPECT_TRUE(log.contains("itemID_0_index_0  " + placement + " dist-10"));
    EXPECT_TRUE(log.contains("Saved items 1"));
    EXPECT_FALSE(store().hasKey(StoreKeys::item(0, 1))) << "out of reach: its old place is gone";
    EXPECT_FLOAT_EQ(store().getFloat(StoreKeys::itemFuel(0, 1)), 7.5f) << "but its fuel key stays";
    EXPECT_FALSE(store().hasKey(StoreKeys::item(0, 2))) << "inactive";
}

// A car at 90 m is saved and one at 110 m is not, so twice the radius lies between the two and the
// radius itself between about 45 and 55 m. An item at 60 m is therefore out of reach where a car
// would still be in it.
TEST_F(WorldSaveTest, CarsWithinTwiceTheRadiusAreSavedWithTheirPartsAndFuel) {
    SaveCarParam* nearCar = savedCar("2_v_car", 90.0f);
    savedCar("3_n_car", 110.0f);
    startUp();
    nearCar->gameObject().getComponent<platform::VehicleController>()->fuelLevel = 12.5f;
    // The far car gets an old place first, so the save has something to take away.
    store().setString(StoreKeys::car(1), "1|1|1#0|0|0");
    engine::LogCapture log;
    saver->SaveItems();

    const std::string placement = SaveItemManager::TransformItemToString(nearCar->transform());
    // A car's place is keyed by its position in CarsToSpawn, its fuel by its name, so changing the
    // order of that list would tie stored places to other cars.
    EXPECT_EQ(store().getString(StoreKeys::car(0)), placement);
    EXPECT_FALSE(store().hasKey(StoreKeys::car(1))) << "110 m away: gone after the save";
    EXPECT_FLOAT_EQ(store().getFloat(StoreKeys::carFuel("2_v_car")), 12.5f);
    EXPECT_FALSE(store().hasKey(StoreKeys::carFuel("3_n_car")));
    EXPECT_TRUE(log.contains("SaveCarItem"));
    EXPECT_TRUE(log.contains("Saved car 2_v_car " + placement));
}

TEST_F(WorldSaveTest, ASecondSaveWritesOverEachKeyAndTakesAwayWhatIsNoLongerNear) {
    std::vector<engine::GameObject*>& items = poolRow("water", 3);
    SaveCarParam* first = savedCar("2_v_car", 20.0f);
    SaveCarParam* second = savedCar("3_n_car", -20.0f);
    startUp();
    // A hidden part gets no key, so without this the door's key missing at the end would prove
    // nothing.
    for (SaveCarParam* save : {first, second})
        for (int n = 0; n < 4; ++n) bodyPart(save, n).setActive(true); // met for the first time, they were hidden
    for (engine::GameObject* item : items) item->setActive(true);
    items[0]->transform().setPosition({0, 1, 5});
    items[1]->transform().setPosition({0, 1, 6});
    items[2]->transform().setPosition({0, 1, 7});
    // This save fills every key that the second one must overwrite, remove or leave; no frame runs
    // between them, so nothing moves except by the lines below.
    saver->SaveItems();
    // Between the saves: one item moves, one goes out of reach, one is put back in its pool,
    // the second car drives out of reach and the first car's door is carried off.
    items[0]->transform().setPosition({3, 1, 5});
    items[1]->transform().setPosition({0, 1, 70});
    items[2]->setActive(false);
    // 150 m is past even the doubled radius for cars.
    second->gameObject().transform().setPosition({-150, 0, 0});
    bodyPart(first, 0).setActive(false);
    saver->SaveItems();
    // Both texts are taken from the live transforms before the store is reloaded, so they are what
    // the second save should have written.
    const std::string moved = SaveItemManager::TransformItemToString(items[0]->transform());
    const std::string firstCar = SaveItemManager::TransformItemToString(first->transform());

    engine::SettingsStore::resetShared(); // what the file holds
    EXPECT_EQ(store().getString(StoreKeys::item(0, 0)), moved);
    EXPECT_FALSE(store().hasKey(StoreKeys::item(0, 1)));
    EXPECT_FALSE(store().hasKey(StoreKeys::item(0, 2)));
    EXPECT_EQ(store().getString(StoreKeys::car(0)), firstCar);
    EXPECT_FALSE(store().hasKey(StoreKeys::car(1)));
    EXPECT_FALSE(store().hasKey(StoreKeys::carPart("2_v_car", 0))) << "the door was put away";
    EXPECT_TRUE(store().hasKey(StoreKeys::carPart("2_v_car", 1)));
    // The removal of part keys works car by car and just for cars in reach, unlike the place keys
    // of items and cars, which go when their owner is too far away.
    EXPECT_TRUE(store().hasKey(StoreKeys::carPart("3_n_car", 0))) << "a car out of reach keeps its parts' keys";
}

TEST_F(WorldSaveTest, AWorldSaveKilledAtAnyMomentLeavesTheOldWorldOrTheNewOneWhole) {
    // Every value of save n carries n: the odometer and the car's fuel are n, the items and a
    // loose door lie n mod 40 + 1 metres out. Any mix of two saves shows.
    std::vector<engine::GameObject*>& items = poolRow("water", 5);
    SaveCarParam* saved = savedCar("2_v_car", 4.0f);
    auto* vc = saved->gameObject().getComponent<platform::VehicleController>();
    // The tank must hold any n the loop can reach, or the stored fuel could stop following it. A
    // float is exact for whole numbers up to 16777216, so n can be compared for equality.
    vc->fuelCapacity = 1e7f;
    startUp();
    for (engine::GameObject* item : items) item->setActive(true);
    // Taken off the car and made active, the panel has a place of its own in the world, which the
    // save writes under the car's part key.
    saved->savedObjects[1]->Demontage();
    bodyPart(saved, 1).setActive(true);
    // The remainder keeps x between 1 and 40 however large n grows: 39 gives 40, 40 gives 1 and 41
    // gives 2. The farthest item is then about 40.2 m from the player, still in reach, so each
    // save writes all five. Neighbouring saves always differ in x.
    auto stamp = [&](int n) {
        gm->odometr->rawValue = static_cast<float>(n);
        vc->fuelLevel = static_cast<float>(n);
        const float x = static_cast<float>(n % 40 + 1);
        for (std::size_t i = 0; i < items.size(); ++i) items[i]->transform().setPosition({x, 0, static_cast<float>(i)});
        bodyPart(saved, 1).transform().setPosition({x, 0, -2});
    };
    // The position half of a stored placement.
    auto placeOf = [&](const std::string& key) {
        // The text before the # is the position, the text after it the rotation:
        // "14|0.5|-4#0|90|0" gives (14, 0.5, -4).
        const std::string text = store().getString(key);
        return SaveItemManager::StringToVec3(text.substr(0, text.find('#')));
    };
    // The parent lets go of its store before a child starts, here and at the end of each round, so
    // that what it later checks is read from the file the child left.
    engine::SettingsStore::resetShared();

    // The fixed seed repeats the same 40 delays of 0 to 20 ms on each run, though where in a save
    // the kill lands still depends on the machine.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> delayUs(0, 20000);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Killed at a random moment after its first finished save: somewhere in its save loop.
        const testing_support::KilledChild child =
            testing_support::killChildAfter(std::chrono::microseconds(delayUs(rng)), true, [&](int done) {
                // n starts at 1 in every child, so the number of confirmed saves is also the n of
                // the last save that returned. The stamps change the child's own copy of the
                // scene, not the parent's.
                for (int n = 1;; ++n) {
                    stamp(n);
                    saver->SaveItems();
                    // Confirming comes after SaveItems has returned. A kill between the two leaves
                    // a finished save that was not counted, which is why n may be confirmed + 1.
                    testing_support::confirmDone(done);
                }
            });
        // With no confirmed save the store could still hold the world of the round before, and the
        // bounds on n below would mean nothing.
        ASSERT_GE(child.confirmed, 1) << "the saving child stopped before its first save";
        ASSERT_TRUE(child.killedByUs);

        engine::SettingsStore::resetShared();
        ASSERT_TRUE(store().hasKey(StoreKeys::PlayerPos));
        // Every save that returned is kept; one more may have committed just before the kill.
        const float n = store().getFloat(StoreKeys::Odometr);
        EXPECT_GE(n, static_cast<float>(child.confirmed));
        EXPECT_LE(n, static_cast<float>(child.confirmed + 1));
        // The odometer tells which save is in the file and the rest must agree with it, by the
        // same formula as stamp: n = 81 gives x = 2. Saves 40 apart share an x, but the fuel,
        // which is n itself, tells them apart.
        const float x = std::fmod(n, 40.0f) + 1.0f;
        EXPECT_EQ(store().getFloat(StoreKeys::carFuel("2_v_car")), n);
        EXPECT_TRUE(store().hasKey(StoreKeys::car(0)));
        for (int i = 0; i < 5; ++i) EXPECT_EQ(placeOf(StoreKeys::item(0, i)), vec3(x, 0, static_cast<float>(i)));
        EXPECT_EQ(placeOf(StoreKeys::carPart("2_v_car", 1)), vec3(x, 0, -2));
        engine::SettingsStore::resetShared();
        // The next child starts from this world; half of the rounds start from an empty store.
        if (round % 2 == 1) {
            store().deleteAll();
            store().save();
            engine::SettingsStore::resetShared();
        }
    }
}

// The three canisters cover a place with fuel, fuel without a place, and a place whose rotation
// has two numbers instead of three. The second is what a save leaves behind for an item out of
// reach.
TEST_F(WorldSaveTest, ContinuingPutsThePlayerTheOdometerTheMetersAndTheItemsBack) {
    std::vector<engine::GameObject*>& cans = poolRow("fcan", 3);
    store().setString(StoreKeys::PlayerPos, "12|1|-4");
    store().setFloat(StoreKeys::Odometr, 42.5f);
    store().setFloat(StoreKeys::CurrentHealth, 35.0f);
    store().setFloat(StoreKeys::CurrentDehydration, 20.0f);
    store().setString(StoreKeys::item(0, 0), "14|0.5|-4#0|90|0");
    store().setFloat(StoreKeys::itemFuel(0, 0), 13.4f);
    store().setFloat(StoreKeys::itemFuel(0, 1), 6.5f); // its place was not saved
    store().setString(StoreKeys::item(0, 2), "14|0.5|-4#0|90"); // malformed
    engine::LogCapture log;
    startUp();

    EXPECT_EQ(player->transform().position(), vec3(12, 1, -4));
    EXPECT_EQ(gm->odometr->rawValue, 42.5f);
    EXPECT_EQ(survival->currentHealth, 35.0f);
    EXPECT_EQ(survival->currentDehydration, 20.0f);
    EXPECT_TRUE(cans[0]->activeSelf());
    EXPECT_EQ(cans[0]->transform().position(), vec3(14, 0.5f, -4));
    // The angle is worked out again from the stored rotation, so it gets a small tolerance while
    // the position is compared exactly.
    EXPECT_NEAR(cans[0]->transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(cans[0]->getComponent<FuelTankItem>()->currentVolume, 13.4f);
    EXPECT_FALSE(cans[1]->activeSelf());
    EXPECT_FLOAT_EQ(cans[1]->getComponent<FuelTankItem>()->currentVolume, 6.5f);
    EXPECT_FALSE(cans[2]->activeSelf()) << "a malformed place leaves the copy in its pool";
    EXPECT_TRUE(log.contains("get 14|0.5|-4#0|90|0"));
    // One line for each canister with a stored fuel key, which are the first two; the count of
    // items below includes just the one that was placed.
    EXPECT_EQ(log.count("fuel"), 2);
    EXPECT_TRUE(log.contains("Get items 1"));
}

// Every stored value the restore cannot use is fixed up with one line naming its key.
TEST_F(WorldSaveTest, EachHostileStoredValueIsNamedInOneLine) {
    struct Case {
        const char* name;
        std::function<void()> store;
        const char* says;
    };
    // The lambdas write nothing while the table is built. The loop calls each one after it has
    // emptied the store, so one case's value cannot reach the next.
    const Case cases[] = {
        {"a PlayerPos of NaN", [&] { store().setString(StoreKeys::PlayerPos, "nan|1|0"); },
         "PlayerPos: the stored place is malformed, the start used"},
        {"a PlayerPos of two numbers", [&] { store().setString(StoreKeys::PlayerPos, "1|2"); },
         "PlayerPos: the stored place is malformed, the start used"},
        {"an item placed by half a text", [&] { store().setString(StoreKeys::item(0, 0), "14|0.5|-4"); },
         "itemID_0_index_0: the stored placement is malformed, not used"},
        {"a canister's fuel of NaN", [&] { store().setFloat(StoreKeys::itemFuel(0, 0), std::nanf("")); },
         "fuel_itemID_0_index_0: the stored fuel is not a number, 5 used"},
        {"a canister's fuel far beyond its tank", [&] { store().setFloat(StoreKeys::itemFuel(0, 0), 1e9f); },
         "fuel_itemID_0_index_0: the stored fuel of 1E+09 is outside 0 to 20, 5 used"},
        {"a canister's fuel below empty", [&] { store().setFloat(StoreKeys::itemFuel(0, 0), -3.0f); },
         "fuel_itemID_0_index_0: the stored fuel of -3 is outside 0 to 20, 5 used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().deleteAll();
        std::vector<engine::GameObject*>& cans = poolRow("fcan", 1);
        // 5 is the volume the canister already has, and the messages expect it to be kept when the
        // stored fuel is unusable, not replaced by 0 or by the nearest limit.
        cans[0]->getComponent<FuelTankItem>()->currentVolume = 5.0f;
        // The other cases need a good player place, so that the value under test is the one at
        // fault and the error count stays at 1.
        if (std::string(c.name).find("PlayerPos") == std::string::npos) store().setString(StoreKeys::PlayerPos, "0|1|0");
        c.store();
        engine::LogCapture log;
        // The restore is called directly, with no frame run, so the log holds what this one call
        // says.
        SaveItemManager::instance->GetSaveItems();
        EXPECT_EQ(log.errorCount(), 1);
        int lines = 0;
        for (const auto& line : log.lines()) lines += line.text.find(c.says) != std::string::npos ? 1 : 0;
        std::string said;
        for (const auto& line : log.lines()) said += line.text + "\n";
        // The error count rules out a second complaint of another kind, and this count shows that
        // the one line has the expected text; said prints the whole log when it does not.
        EXPECT_EQ(lines, 1) << said;
        // The good place "0|1|0" equals the fixture's start, so one check serves both the
        // malformed player places and the item cases.
        EXPECT_EQ(player->transform().position(), vec3(0, 1, 0)) << "the player stays at the start";
        // Emptying the list makes the next canister row number 0 again, as the keys item(0, 0) and
        // itemFuel(0, 0) require.
        spawner->itemToSpawn.clear();
    }
}

// The fixture sets the meters to 80 and 60. A stored world without meter keys must replace these
// by the maxima, not leave them, and the odometer reads 0.
TEST_F(WorldSaveTest, WithoutStoredMetersTheMaximaComeBack) {
    store().setString(StoreKeys::PlayerPos, "0|1|0");
    startUp();
    EXPECT_EQ(survival->currentHealth, survival->maxHealth);
    EXPECT_EQ(survival->currentDehydration, survival->maxDehydration);
    EXPECT_EQ(gm->odometr->rawValue, 0.0f);
}

TEST_F(WorldSaveTest, SavedCarsArePlacedAtTheEndOfTheRestoreFrame) {
    auto addTemplate = [&](const std::string& name) {
        // The inner lambda copies the name because it runs later, when a car is built and the
        // argument of addTemplate is gone.
        e.assets().add("Cars/" + name, engine::Template{name, [name](engine::Engine& en) { return en.createObject(name); }});
    };
    addTemplate("parked");
    addTemplate("later");
    spawner->CarsToSpawn = {{"parked", 20, nullptr}, {"missing", 20, nullptr}, {"later", 20, nullptr}, {"broken", 20, nullptr}};
    addTemplate("broken");
    store().setString(StoreKeys::PlayerPos, "0|1|0");
    store().setString(StoreKeys::car(0), "10|0.3|5#0|180|0");
    store().setString(StoreKeys::car(1), "20|0.3|5#0|0|0");
    store().setString(StoreKeys::car(2), "30|0.3|5#0|0|0");
    store().setString(StoreKeys::car(3), "40|0.3|5");
    engine::LogCapture log;
    // One frame, not the two of startUp, shows that the cars are already in place when the
    // restore's own frame ends.
    e.step();
    // The spawner parked every model inactive at start-up; the restore has placed the saved ones.
    engine::GameObject* parked = spawner->CarsToSpawn[0].spawnedPrefab;
    ASSERT_NE(parked, nullptr);
    EXPECT_TRUE(parked->activeSelf());
    EXPECT_EQ(parked->transform().position(), vec3(10, 0.3f, 5));
    EXPECT_NEAR(parked->transform().eulerAngles().y, 180.0f, 1e-3f);
    EXPECT_TRUE(log.contains("Get parked"));
    EXPECT_EQ(spawner->CarsToSpawn[1].spawnedPrefab, nullptr);
    EXPECT_EQ(log.errorCount(), 2) << "one line for the car whose template is gone, one for the malformed place";
    EXPECT_TRUE(log.contains("Car1: no car template Cars/missing, not restored"));
    EXPECT_TRUE(log.contains("Car3: the stored placement is malformed, not used"));
    ASSERT_NE(spawner->CarsToSpawn[2].spawnedPrefab, nullptr) << "the records after it go on";
    EXPECT_EQ(spawner->CarsToSpawn[2].spawnedPrefab->transform().position(), vec3(30, 0.3f, 5));
    // This car has a template and was built, so it exists; without a usable place it stays
    // inactive as the spawner left it.
    EXPECT_FALSE(spawner->CarsToSpawn[3].spawnedPrefab->activeSelf()) << "a malformed place keeps the car away";

    // A record whose car is gone gets a new copy from its template.
    e.destroy(spawner->CarsToSpawn[2].spawnedPrefab);
    e.step();
    spawner->CarsToSpawn[2].spawnedPrefab = nullptr;
    // GetSavedCars is a routine, so it is started on the saver and the following step lets it
    // finish; car 2's stored place is still in the store.
    saver->startRoutine(saver->GetSavedCars());
    e.step();
    ASSERT_NE(spawner->CarsToSpawn[2].spawnedPrefab, nullptr);
    EXPECT_EQ(spawner->CarsToSpawn[2].spawnedPrefab->name(), "later");
    EXPECT_EQ(spawner->CarsToSpawn[2].spawnedPrefab->transform().position(), vec3(30, 0.3f, 5));
}
