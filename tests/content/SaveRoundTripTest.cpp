// The world save and restore in the real game scene, headless with the run's fixed seed: a
// played run (walk, refuel, fit an engine, drive about 2 km through the road's relocations, get
// out) is left through the pause panel's Menu, the game quit and started again, Continue pressed,
// and the world that comes back is compared with the one that was left.
#include "tests/content/CarSceneFixture.h"

#include "content/scenes/CarSlots.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Time.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/SettingsStore.h"
#include "game/car/FuelTankItem.h"
#include "game/flow/PauseMenu.h"
#include "game/persistence/SaveCarParam.h"
#include "game/survival/EatManager.h"
#include "platform/hud_kit/Odometer.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>

namespace {

using glm::vec3;

// One pooled copy, one car as they stood when the world was left.
struct ItemState {
    vec3 position;
    glm::quat rotation;
    float volume = -1.0f; // canisters only
};
struct PartState {
    bool active = false;
    bool fitted = false;
    vec3 position;
};
struct CarState {
    vec3 position;
    glm::quat rotation;
    float fuel = 0.0f;
    std::vector<PartState> parts;
};
struct WorldState {
    vec3 player;
    float odometer = 0.0f;
    float health = 0.0f;
    float water = 0.0f;
    std::map<std::pair<std::size_t, std::size_t>, ItemState> items;
    std::map<std::size_t, CarState> cars;
};

// Degrees between two rotations.
float angleGap(glm::quat a, glm::quat b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

class SaveRoundTripTest : public testing_support::CarSceneFixture {
protected:
    // What the world save covers: the player, the meters, the pooled copies within the radius and
    // the cars within twice it.
    static WorldState snapshot() {
        WorldState w;
        GameModeManager* gm = GameModeManager::instance;
        SpawnItemsManager* spawner = SpawnItemsManager::instance;
        w.player = gm->player->transform().position();
        w.odometer = gm->odometr->rawValue;
        w.health = EatManager::instance->currentHealth;
        w.water = EatManager::instance->currentDehydration;
        for (std::size_t r = 0; r < spawner->itemToSpawn.size(); ++r)
            for (std::size_t p = 0; p < spawner->itemToSpawn[r].poolPrefabs.size(); ++p) {
                engine::GameObject* copy = spawner->itemToSpawn[r].poolPrefabs[p];
                if (!copy->activeSelf() || glm::distance(copy->transform().position(), w.player) >= spawner->radius) continue;
                ItemState s{copy->transform().position(), copy->transform().rotation()};
                if (auto* can = copy->getComponent<FuelTankItem>(); can && copy->name().front() == 'f') s.volume = can->currentVolume;
                w.items[{r, p}] = s;
            }
        for (std::size_t k = 0; k < spawner->CarsToSpawn.size(); ++k) {
            engine::GameObject* car = spawner->CarsToSpawn[k].spawnedPrefab;
            if (!car || !car->activeSelf() || glm::distance(car->transform().position(), w.player) >= 2.0f * spawner->radius) continue;
            CarState c{car->transform().position(), car->transform().rotation(),
                       car->getComponent<platform::VehicleController>()->fuelLevel, {}};
            for (InterectableObjects* slot : car->getComponent<SaveCarParam>()->savedObjects) {
                engine::GameObject& part = slot->interactCollider->gameObject();
                c.parts.push_back({part.activeSelf(), part.parent() == &slot->gameObject(), part.transform().position()});
            }
            w.cars[k] = c;
        }
        return w;
    }
    void key(engine::KeyCode k) {
        input().keyDown(k);
        e().step();
        input().keyUp(k);
        e().step();
    }
    // The pause panel's Menu: the world save, then the menu scene.
    void backToMenu() {
        key(engine::KeyCode::Escape);
        ASSERT_TRUE(PauseMenu::instance->isOpen());
        tap(e().find("PauseMenuButton"));
        ASSERT_TRUE(e().stepUntil([&] { return e().scenes().activeBuildIndex() == content::kMenuScene; }, 10));
        e().stepFrames(5);
    }
    // Quits the game and starts it again on the same data folder, as far as the menu: the world
    // comes back from the file, not from memory.
    void restart() {
        game.reset();
        startRuntime();
        e().scenes().loadScene(content::kLoadingScene);
        ASSERT_TRUE(e().stepUntil([&] { return e().scenes().activeBuildIndex() == content::kMenuScene; }, 300));
        e().stepFrames(5);
    }
    // An engine that is one of the spawner's pooled copies, laid on the ground as a roll would.
    CarDetail* pooledEngine(vec3 at) {
        for (SpawnItemsPrefab& row : SpawnItemsManager::instance->itemToSpawn)
            for (engine::GameObject* copy : row.poolPrefabs)
                if (auto* d = copy->getComponent<CarDetail>(); d && d->detailType == DetailType::Engine && !copy->activeSelf()) {
                    d->transform().setPosition(at);
                    copy->setActive(true);
                    e().stepFrames(30);
                    return d;
                }
        return nullptr;
    }
    // On foot: a jerry can into the filler.
    void fillTheTank() {
        InterectableObjects* filler = slot(content::kFuelFillerSlot);
        pickUp(nearestPart([](const CarDetail& d) { return d.detailType == DetailType::Fuel; }));
        ASSERT_TRUE(route({onCar({2.5f, 0, -3.6f}), onCar({-2.2f, 0, -3.6f})}));
        offerTo(filler, onCar({-2.95f, 0, -1.86f}));
    }
    // The engine carried into the bay (the first car stands with its hood off).
    void fitTheEngine(CarDetail* engineBlock) {
        InterectableObjects* bay = slot(content::kEngineBaySlot);
        pickUp(engineBlock);
        ASSERT_TRUE(route({onCar({-2.2f, 0, 3.4f}), onCar({1.5f, 0, 4.0f})}));
        offerTo(bay, onCar({0, 0, 3.4f}));
    }
    // The two front doors, lying beside the car since the start, go back on.
    void refitTheFrontDoors() {
        SaveCarParam* save = car->gameObject().getComponent<SaveCarParam>();
        for (std::size_t n : {0u, 1u}) {
            save->savedObjects[n]->interactCollider->gameObject().setActive(true);
            save->savedObjects[n]->Montage();
        }
    }
    // In, and down the road about 2 km at 40 m/s; the road relocates every 300 m or so.
    void driveTwoKilometres() {
        GameModeManager* gm = GameModeManager::instance;
        gm->SeatCar(car);
        auto* body = car->gameObject().getComponent<engine::Rigidbody>();
        body->setKinematic(true);
        const float odometer0 = gm->odometr->rawValue;
        int relocations = 0;
        float lastX = car->transform().position().x;
        for (int frame = 0; frame < 60 * 50; ++frame) {
            vec3 p = car->transform().position();
            p.x += 40.0f / 60.0f;
            car->transform().setPosition(p);
            e().step();
            const float x = car->transform().position().x;
            if (x < lastX - 100.0f) ++relocations;
            lastX = x;
        }
        body->setKinematic(false);
        body->setVelocity(vec3(0.0f));
        e().stepFrames(90);
        EXPECT_GE(relocations, 5);
        EXPECT_NEAR(gm->odometr->rawValue - odometer0, 20.0f, 0.5f) << "2 km";
    }
    // Out with F (a world save), the passenger's door off again, left lying 2 m from the car.
    void getOutAndTakeADoorOff() {
        tap(e().find("ExitCar"));
        ASSERT_EQ(GameModeManager::instance->myCar, nullptr);
        SaveCarParam* save = car->gameObject().getComponent<SaveCarParam>();
        save->savedObjects[1]->Demontage();
        save->savedObjects[1]->interactCollider->gameObject().transform().setPosition(onCar({3.0f, 0.5f, 0.0f}));
        e().stepFrames(90);
    }
    // Continue in the menu; true once the restored cars have started and put their parts back.
    bool continueGame() {
        engine::GameObject* button = e().find("ContinueButton");
        if (!button || !button->activeInHierarchy()) return false;
        tap(button);
        if (!e().stepUntil([&] { return e().scenes().activeBuildIndex() == content::kGameScene; }, 10)) return false;
        e().step(); // the restored cars' first frame
        return true;
    }
};

// The player, the meters and the pooled copies within reach as they were left.
void expectSamePlayerAndItems(const WorldState& left, const WorldState& back) {
    EXPECT_LT(glm::distance(back.player, left.player), 0.1f);
    EXPECT_EQ(back.odometer, left.odometer);
    EXPECT_NEAR(back.health, left.health, 0.05f);
    EXPECT_NEAR(back.water, left.water, 0.05f);
    EXPECT_GT(left.items.size(), 0u);
    EXPECT_EQ(back.items.size(), left.items.size()) << "nothing missing, nothing spawned twice";
    for (const auto& [id, was] : left.items) {
        SCOPED_TRACE("item " + std::to_string(id.first) + "_" + std::to_string(id.second));
        auto it = back.items.find(id);
        ASSERT_NE(it, back.items.end());
        EXPECT_LT(glm::distance(it->second.position, was.position), 0.05f);
        EXPECT_LT(angleGap(it->second.rotation, was.rotation), 3.0f) << "a can may roll a little as it lands";
        if (was.volume >= 0.0f) {
            EXPECT_FLOAT_EQ(it->second.volume, engine::roundOneDecimal(was.volume)) << "to a tenth";
        }
    }
}

// The cars within reach as they were left, each part that was within the radius in its place.
void expectSameCars(const WorldState& left, const WorldState& back) {
    ASSERT_GT(left.cars.size(), 0u);
    EXPECT_EQ(back.cars.size(), left.cars.size());
    for (const auto& [k, was] : left.cars) {
        SCOPED_TRACE("car " + std::to_string(k));
        auto it = back.cars.find(k);
        ASSERT_NE(it, back.cars.end());
        const CarState& now = it->second;
        EXPECT_LT(glm::distance(now.position, was.position), 0.05f);
        EXPECT_LT(angleGap(now.rotation, was.rotation), 1.0f);
        EXPECT_EQ(now.fuel, was.fuel);
        ASSERT_EQ(now.parts.size(), was.parts.size());
        for (std::size_t n = 0; n < was.parts.size(); ++n) {
            SCOPED_TRACE("part " + std::to_string(n));
            const bool reached = glm::distance(was.parts[n].position, left.player) < SpawnItemsManager::instance->radius;
            EXPECT_EQ(now.parts[n].active, was.parts[n].active && reached);
            if (!now.parts[n].active) continue;
            EXPECT_EQ(now.parts[n].fitted, was.parts[n].fitted);
            EXPECT_LT(glm::distance(now.parts[n].position, was.parts[n].position), 0.05f);
        }
    }
}

} // namespace

TEST_F(SaveRoundTripTest, APlayedRunLeftForTheMenuComesBackWholeAfterARestartAndContinue) {
    ASSERT_TRUE(slot(content::kFuelFillerSlot) && slot(content::kEngineBaySlot));
    ASSERT_NO_FATAL_FAILURE(fillTheTank());
    CarDetail* engineBlock = pooledEngine(onCar({-2.5f, 0.3f, 5.0f}));
    ASSERT_NE(engineBlock, nullptr);
    ASSERT_NO_FATAL_FAILURE(fitTheEngine(engineBlock));
    refitTheFrontDoors();
    driveTwoKilometres();
    ASSERT_NO_FATAL_FAILURE(getOutAndTakeADoorOff());
    const WorldState left = snapshot();
    const std::string engineName = engineBlock->gameObject().name();
    backToMenu();
    ASSERT_TRUE(engine::SettingsStore::shared().hasKey("PlayerPos"));
    restart();
    ASSERT_TRUE(continueGame());

    const WorldState back = snapshot();
    expectSamePlayerAndItems(left, back);
    // The pooled engine, saved where the bay held it, is fitted again when the car arrives.
    engine::GameObject* firstCar = SpawnItemsManager::instance->CarsToSpawn[0].spawnedPrefab;
    InterectableObjects* bayBack = slotOf(firstCar->getComponent<platform::VehicleController>(), content::kEngineBaySlot);
    e().stepFrames(2);
    ASSERT_NE(bayBack->nowDetail, nullptr);
    EXPECT_EQ(bayBack->nowDetail->gameObject().name(), engineName);
    EXPECT_GT(firstCar->getComponent<platform::VehicleController>()->maxEngineTorque, 0.0f);
    expectSameCars(left, back);
}

TEST_F(SaveRoundTripTest, APlayerWhoDiedAndLeftForTheMenuContinuesAtTheGameOver) {
    EatManager::instance->currentDehydration = 0.0f;
    EatManager::instance->currentHealth = 0.5f;
    e().stepFrames(200);
    ASSERT_TRUE(EatManager::instance->IsGameOver());
    backToMenu();
    ASSERT_TRUE(continueGame());
    e().stepFrames(2);
    EXPECT_TRUE(EatManager::instance->IsGameOver()) << "death is not undone by leaving for the menu";
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(EatManager::instance->gameOverPanel->activeInHierarchy()) << "revive or start anew from here";
}

TEST_F(SaveRoundTripTest, NewGameFromTheMenuStartsANewWorldAndKeepsTheOdometer) {
    GameModeManager::instance->odometr->rawValue = 7.5f;
    key(engine::KeyCode::O);
    // The game started as a player starts it: the loading scene makes the managers that live for
    // the whole run (the new-game reset is the achievement system's), then the menu.
    e().scenes().loadScene(content::kLoadingScene);
    ASSERT_TRUE(e().stepUntil([&] { return e().scenes().activeBuildIndex() == content::kMenuScene; }, 300));
    e().stepFrames(5);
    engine::GameObject* button = e().find("NewGame");
    ASSERT_TRUE(button && button->activeInHierarchy());
    engine::LogCapture log;
    tap(button);
    ASSERT_TRUE(e().stepUntil([&] { return e().scenes().activeBuildIndex() == content::kGameScene; }, 10));
    e().step();
    EXPECT_FALSE(engine::SettingsStore::shared().hasKey("PlayerPos"));
    EXPECT_EQ(engine::SettingsStore::shared().getFloat("odometr"), 7.5f) << "the reset keeps the odometer";
    EXPECT_TRUE(log.contains("This FirstSpawn")) << "the first car is set up anew";
    EXPECT_FALSE(log.contains("Get items 0")) << "nothing is restored";
}

// O pressed in the first frame of a new world (Play, then O at once): the save waits until the
// first car is set up, so Continue brings back its half tank and its panels off, not a dry car
// with every panel fitted.
TEST_F(SaveRoundTripTest, ASaveAskedForAsANewWorldStartsWaitsUntilTheWorldIsSetUp) {
    engine::SettingsStore::shared().deleteAll();
    engine::SettingsStore::shared().save();
    e().scenes().loadScene(content::kGameScene);
    input().keyDown(engine::KeyCode::O);
    e().step();
    input().keyUp(engine::KeyCode::O);
    e().stepFrames(10);
    ASSERT_TRUE(engine::SettingsStore::shared().hasKey("PlayerPos")) << "the save asked for is done";

    restart();
    ASSERT_TRUE(continueGame());
    car = SpawnItemsManager::instance->CarsToSpawn.front().spawnedPrefab->getComponent<platform::VehicleController>();
    EXPECT_FLOAT_EQ(car->fuelLevel, 0.55f * car->fuelCapacity);
    for (InterectableObjects* s : car->gameObject().getComponent<SaveCarParam>()->savedObjects) {
        SCOPED_TRACE(s->gameObject().name());
        EXPECT_EQ(s->nowDetail, nullptr) << "a panel of the first car is off in a new world";
    }
}

// A stored player place far beyond the road (a damaged store) is refused: Continue puts the
// player at the start with one line, instead of a fall for ever a million kilometres out.
TEST_F(SaveRoundTripTest, AStoredPlayerPlaceBeyondTheWorldsReachLeavesThePlayerAtTheStart) {
    key(engine::KeyCode::O);
    const vec3 start = position();
    restart();
    engine::SettingsStore::shared().setString("PlayerPos", "1000000000|1|0");
    engine::SettingsStore::shared().save();
    engine::LogCapture log;
    ASSERT_TRUE(continueGame());
    EXPECT_TRUE(log.contains("PlayerPos: the stored place is beyond the world's reach, the start used"));
    const engine::Transform& player = GameModeManager::instance->player->transform();
    EXPECT_LT(glm::distance(player.position(), start), 1.0f) << "at the start";
    e().stepFrames(30);
    EXPECT_GT(player.position().y, start.y - 0.5f) << "standing, not falling";
}

TEST_F(SaveRoundTripTest, ACarMetForTheFirstTimeComesWithoutItsBodyPartsAndWithoutAClank) {
    const glm::vec3 near = position() + vec3(6.0f, 0.5f, 0.0f);
    engine::GameObject* met = e().instantiate(*e().assets().load("Cars/2_v_car"), near, glm::quat(1, 0, 0, 0));
    e().step();
    auto* save = met->getComponent<SaveCarParam>();
    ASSERT_EQ(save->savedObjects.size(), 4u);
    for (InterectableObjects* s : save->savedObjects) {
        SCOPED_TRACE(s->gameObject().name());
        EXPECT_FALSE(s->interactCollider->gameObject().activeSelf()) << "missing, waiting as loot";
        EXPECT_EQ(playing(s->removeClip), 0) << "the save takes parts off silently";
    }
    EXPECT_EQ(met->getComponent<platform::VehicleController>()->fuelLevel, 0.0f);
}

// The parts and food a new world starts with are pooled copies: eaten or carried off, they stay
// gone on Continue (they cannot be farmed by leaving and coming back), and the ones left lying
// come back from the save like any loot.
TEST_F(SaveRoundTripTest, TheStarterLootIsKeptByTheSaveNotMadeAfresh) {
    auto starterWater = [&] {
        std::vector<engine::GameObject*> out;
        for (SpawnItemsPrefab& row : SpawnItemsManager::instance->itemToSpawn)
            if (row.prefab && row.prefab->name == "WaterBottle")
                for (engine::GameObject* copy : row.poolPrefabs)
                    if (copy->activeSelf()) out.push_back(copy);
        return out;
    };
    const std::vector<engine::GameObject*> bottles = starterWater();
    ASSERT_EQ(bottles.size(), 5u) << "a new world starts with five bottles: two by the start, three across the road";
    const vec3 kept = bottles[1]->transform().position();
    bottles[0]->setActive(false); // drunk
    backToMenu();
    ASSERT_TRUE(continueGame());
    e().stepFrames(2);
    const std::vector<engine::GameObject*> after = starterWater();
    ASSERT_EQ(after.size(), 4u) << "the drunk bottle stays drunk";
    EXPECT_LT(glm::distance(after[0]->transform().position(), kept), 0.05f);
}
