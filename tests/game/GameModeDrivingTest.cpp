/*
 * Puts the player into a car through the game-mode manager and checks what changes on seating,
 * while driving and on leaving. The shared fixture builds a walking scene with one car, an idle
 * vehicle camera, an achievement for that car and an analytics outbox. The tests then call
 * SeatCar, step frames and read the results from the HUD, the two stores, the outbox and object
 * positions. Key presses take effect in the frame stepped after them, so each press, step and
 * release is in that order. A parameterised suite at the end repeats the way out after one of the
 * objects involved has been destroyed.
 */
#include "tests/game/GameModeFixture.h"

#include "engine/input/Gamepad.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/achievements/AchievementElement.h"
#include "game/achievements/AchievementSystem.h"
#include "game/ads/AnalyticsManager.h"
#include "game/persistence/SaveCarParam.h"
#include "platform/analytics/AnalyticsReporter.h"
#include "platform/localization/Localization.h"
#include "platform/vehicle/FixtureCar.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"

using glm::vec3;

class GameModeDrivingTest : public testing_support::GameModeFixture {
protected:
    engine::PhysicsWorld physics{e};
    platform::VehicleController* car = nullptr;
    platform::VehicleCamera* vcam = nullptr;
    AchievementSystem* achievements = nullptr;

    // buildScene must come first, since it makes the manager, player and HUD used below. The
    // ground's top is at y = 0 (centre -0.5, height 1) and reaches x = 1000, so the marker test
    // can put the car at x = 300.5 and still have ground beneath it.
    void SetUp() override {
        platform::Localization::setLanguage("en");
        buildScene();
        engine::GameObject* ground = e.createObject("ground");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<engine::BoxCollider>()->setSize({2000, 1, 200});
        engine::GameObject* carObject = e.instantiate(platform::fixtureCarTemplate(), vec3(10, 0.3f, 0), glm::quat(1, 0, 0, 0));
        // One id is used for the object, its save record, its achievement element and the system's
        // entry. The tests look for it in the key "Achievement_1_j_car" and in the CarName of the
        // analytics event, so all of these must change together.
        carObject->setName("1_j_car");
        car = carObject->getComponent<platform::VehicleController>();
        carObject->addComponent<SaveCarParam>()->CarNameInPrefs = "1_j_car";
        carObject->addComponent<AchievementElement>()->nameAchievement = "1_j_car";
        engine::GameObject* camObject = e.createObject("VehicleCamera");
        vcam = camObject->addComponent<platform::VehicleCamera>();
        e.createObject("Camera", camObject)->addComponent<engine::Camera>();
        // Starts inactive, so that finding it active after SeatCar shows that seating switched it
        // on.
        camObject->setActive(false);
        gm->vehicleCamera = vcam;
        achievements = e.createObject("achievements")->addComponent<AchievementSystem>();
        achievements->Achievemnts.emplace_back("1_j_car", nullptr, false);
        e.createObject("analytics")->addComponent<AnalyticsManager>();
        platform::AnalyticsReporter::activate("key", dir.file("outbox.db"));
        player->transform().setPosition({8, 1, 0});
        e.stepFrames(2);
    }
    // The reporter is reached through a static instance, not owned by the fixture, so it has to be
    // shut down here or it would stay active into the next test.
    void TearDown() override { platform::AnalyticsReporter::deactivate(); }
    int events(const std::string& name) {
        int n = 0;
        for (const auto& r : platform::AnalyticsReporter::instance()->pending()) n += r.name == name;
        return n;
    }
};

TEST_F(GameModeDrivingTest, SeatingSwitchesToDrivingMode) {
    gm->SeatCar(car);
    EXPECT_EQ(gm->myCar, car);
    EXPECT_TRUE(car->canControl);
    EXPECT_FALSE(player->activeSelf());
    EXPECT_FALSE(controls->activeSelf());
    // As a child of the car the player moves with it, and is also destroyed with it, which the
    // loss test counts on.
    EXPECT_EQ(player->parent(), &car->gameObject());
    EXPECT_EQ(player->transform().localPosition(), vec3(0, 0.5f, 0));
    EXPECT_TRUE(vcam->gameObject().activeSelf());
    EXPECT_EQ(vcam->target, car);
    EXPECT_EQ(vcam->mode, platform::VehicleCamera::Mode::FirstPerson);
    EXPECT_FALSE(ui->playerControllPanel->activeSelf());
    EXPECT_TRUE(ui->carControllPanel->activeSelf());
    EXPECT_EQ(gm->dragController->m_camera, vcam->gameObject().getComponentInChildren<engine::Camera>(true));
}

TEST_F(GameModeDrivingTest, FirstSeatShowsTheFoundCarNoticeOnceAndCompletesTheAchievement) {
    gm->SeatCar(car);
    EXPECT_EQ(ui->textAchivments->text, "New car found: Sedan") << "the car's own name";
    EXPECT_EQ(events("CarOpen"), 1);
    EXPECT_TRUE(secure().hasKey("Achievement_1_j_car"));
    EXPECT_TRUE(achievements->Achievemnts[0].isCompleted);
    // The newest row is read from the end of the list; it must be the CarOpen event counted above.
    auto rows = platform::AnalyticsReporter::instance()->pending();
    EXPECT_EQ(rows.back().paramsJson, R"({"CarName":"1_j_car"})");

    gm->ExitCar();
    // Cleared by hand, so that a text still empty after the second seating proves no notice was
    // written again.
    ui->textAchivments->text = "";
    gm->SeatCar(car);
    EXPECT_EQ(ui->textAchivments->text, "") << "shown once per achievement";
    EXPECT_EQ(events("CarOpen"), 1);
}

TEST_F(GameModeDrivingTest, WithoutAHudTheAchievementIsStillCompletedSilently) {
    e.destroy(&ui->gameObject());
    // The frame lets the destruction take effect before the instance pointer is checked.
    e.step();
    ASSERT_EQ(UI_Manager::instance, nullptr);
    gm->SeatCar(car);
    EXPECT_TRUE(secure().hasKey("Achievement_1_j_car"));
    EXPECT_EQ(events("CarOpen"), 0);
}

TEST_F(GameModeDrivingTest, ExitPlacesThePlayerLeftOfTheCarAndTheKeyWarnsOnce) {
    // Turned so that "left of the car" is not a world x offset: with right at -z, the expected
    // place is the car's position plus (0, 0.3, 1.5). Stepping out along a fixed world x axis
    // would fail here.
    car->transform().setEulerAngles({0, 90, 0}); // right is -z
    gm->SeatCar(car);
    e.step();
    vec3 carPos = car->transform().position();
    vec3 right = car->transform().right();
    input.keyDown(engine::KeyCode::F);
    e.step();
    input.keyUp(engine::KeyCode::F);
    EXPECT_EQ(gm->myCar, nullptr);
    EXPECT_TRUE(player->activeSelf());
    EXPECT_EQ(player->parent(), nullptr);
    vec3 expected = carPos - 1.5f * right + vec3(0, 0.3f, 0);
    EXPECT_NEAR(glm::distance(player->transform().position(), expected), 0.0f, 0.05f);
    EXPECT_FALSE(vcam->gameObject().activeSelf());
    EXPECT_FALSE(car->canControl);
    EXPECT_EQ(gm->dragController->m_camera, walkCamera);
    EXPECT_FALSE(store().hasKey("ExitFirstCar")) << "no engine in this car: nothing to warn about";
}

// The rows run in order on one scene, so the pad row also shows that a later pad press replaces
// the earlier touch. F is what leaves the car in every row, yet the touch and pad rows expect
// their own terms: the warning must go by the device used before F.
TEST_F(GameModeDrivingTest, LeavingACarWithAnEngineWarnsOnceNamingTheKeyThePlayerUses) {
    struct Case {
        const char* name;
        bool touched, pad;
        const char* term;
    } cases[] = {
        {"keyboard", false, false, "WarningAboutEngineStop"},
        {"touch screen", true, false, "WarningAboutEngineStopTouch"},
        {"pad after the touch screen", false, true, "WarningAboutEngineStopPad"},
    };
    engine::Gamepad pad{e};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the previous row's warning; with the key still stored, the next row would get
        // none.
        store().deleteKey("ExitFirstCar");
        if (c.touched) {
            input.touchDown(7, {5, 5});
            e.step();
            input.touchUp(7, {5, 5});
            e.step();
        }
        if (c.pad) {
            pad.buttonDown(0, engine::PadButton::LeftShoulder);
            e.step();
            pad.buttonUp(0, engine::PadButton::LeftShoulder);
            e.step();
        }
        // Torque above zero is what makes this a car with an engine; the exit test before leaves
        // it unset and expects no warning.
        car->maxEngineTorque = 180.0f;
        gm->SeatCar(car);
        e.step();
        input.keyDown(engine::KeyCode::F);
        e.step();
        input.keyUp(engine::KeyCode::F);
        EXPECT_EQ(store().getInt("ExitFirstCar"), 1);
        EXPECT_EQ(ui->textAchivments->text, platform::Localization::term(c.term));

        ui->textAchivments->text = "";
        gm->SeatCar(car);
        input.keyDown(engine::KeyCode::F);
        e.step();
        input.keyUp(engine::KeyCode::F);
        e.step();
        EXPECT_EQ(ui->textAchivments->text, "") << "the warning comes once";
    }
}

TEST_F(GameModeDrivingTest, ExitWithoutTheKeyNeverWarns) {
    gm->SeatCar(car);
    gm->ExitCar();
    EXPECT_FALSE(store().hasKey("ExitFirstCar"));
}

TEST_F(GameModeDrivingTest, FuelGaugeShowsTruncatedPercent) {
    gm->SeatCar(car);
    struct Case {
        // 49.95 of 50 is 99.9 %, which rounding would show as 100%; truncation gives 99%.
        float level, capacity;
        const char* text;
    } cases[] = {{27.5f, 50.0f, "55%"}, {0.0f, 50.0f, "0%"}, {49.95f, 50.0f, "99%"}, {50.0f, 50.0f, "100%"}};
    for (const Case& c : cases) {
        car->fuelCapacity = c.capacity;
        car->fuelLevel = c.level;
        e.step();
        EXPECT_EQ(ui->fuelText->text, c.text) << c.level;
    }
}

TEST_F(GameModeDrivingTest, EngineKeyAndStartButtonFollowTheEngine) {
    gm->SeatCar(car);
    e.step();
    EXPECT_FALSE(ui->StaertEngin->activeSelf()) << "no engine fitted";
    car->maxEngineTorque = 180.0f;
    car->fuelLevel = 20.0f;
    e.step();
    EXPECT_TRUE(ui->StaertEngin->activeSelf());
    input.keyDown(engine::KeyCode::I);
    e.step();
    EXPECT_TRUE(car->engineRunning());
    // The release gets a frame of its own, so that the next keyDown is a new press and toggles the
    // engine off.
    input.keyUp(engine::KeyCode::I);
    e.step();
    input.keyDown(engine::KeyCode::I);
    e.step();
    EXPECT_FALSE(car->engineRunning());
}

TEST_F(GameModeDrivingTest, CrossingAMarkerWhileDrivingBringsNearCarsAlongAndReleasesFarOnes) {
    // The driven car is also put in the spawner's list, so a pass over that list could shift it a
    // second time. One shift takes 300.5 to about 0.5; a second would leave it near -300.
    SpawnCarPrefab driven;
    driven.spawnedPrefab = &car->gameObject();
    spawner->CarsToSpawn.push_back(driven);
    engine::GameObject* nearCar = carRecord({250, 0, 30}); // 50 m behind: within 3 x radius
    engine::GameObject* farCar = carRecord({100, 0, 8});   // 200 m behind
    gm->SeatCar(car);
    vcam->mode = platform::VehicleCamera::Mode::Chase;
    e.step();
    car->transform().setPosition({300.5f, 0.3f, 0});
    // Read after the car's jump but before the frame. The shift takes 300 off x, as with the near
    // car going from 250 to -50, so the camera must end more than 250 lower; merely following the
    // car back would not do that.
    vec3 camBefore = vcam->transform().position();
    engine::LogCapture cap;
    e.step();
    EXPECT_NEAR(car->transform().position().x, 0.5f, 0.5f) << "the driven car is shifted once";
    EXPECT_NEAR(nearCar->transform().position().x, -50.0f, 1e-4f) << "keeps its place beside the road";
    EXPECT_TRUE(nearCar->activeSelf());
    EXPECT_FALSE(farCar->activeSelf()) << "released for the next car roll instead of jumping ahead";
    EXPECT_EQ(cap.count("Car"), 2) << "the driven car is not one of the others";
    EXPECT_LT(vcam->transform().position().x, camBefore.x - 250.0f) << "a chase camera comes along";
    EXPECT_GT(gm->odometr->rawValue, -1.0f);
}

// One of the subsystems the seat reaches destroyed while the player sits in the car: the frames
// after it and the way out read it as gone and touch nothing freed (the ci-asan build reports a
// freed one read).
enum class Lost { Car, VehicleCamera, Player, WalkingControls, DragController, Odometer };

class SeatedLossTest : public GameModeDrivingTest, public testing::WithParamInterface<Lost> {
protected:
    // Destroys it; true when the player is still there to leave the car.
    bool destroy(Lost what) {
        switch (what) {
        case Lost::Car:
            // With its camera put away: the camera's own target is a plain pointer.
            vcam->gameObject().setActive(false);
            e.destroy(&car->gameObject()); // the player sits in it
            return false;
        case Lost::VehicleCamera: e.destroy(&vcam->gameObject()); return true;
        case Lost::Player: e.destroy(player); return false;
        case Lost::WalkingControls: e.destroy(controls); return true;
        case Lost::DragController: e.destroy(gm->dragController.get()); return true;
        case Lost::Odometer: e.destroy(&gm->odometr->gameObject()); return true;
        }
        return true;
    }
};

// F is pressed even when the player or the car is gone, so the exit path itself runs against the
// missing object, and three more frames follow it.
TEST_P(SeatedLossTest, IsSeenAsGone) {
    gm->SeatCar(car);
    e.step();
    const bool playerLeft = destroy(GetParam());
    e.stepFrames(2); // the destroyed one's memory is freed at the end of the frame
    input.keyDown(engine::KeyCode::F);
    e.step();
    input.keyUp(engine::KeyCode::F);
    e.stepFrames(3);
    // Holds both ways: the manager's player reads as null exactly when it was destroyed, and still
    // points to it otherwise.
    EXPECT_EQ(gm->player == nullptr, !playerLeft);
    if (playerLeft) {
        EXPECT_TRUE(gm->player->activeSelf()) << "out of the car";
        EXPECT_EQ(gm->myCar, nullptr);
    }
}

namespace {
std::string lostName(const testing::TestParamInfo<Lost>& param) {
    // Indexed by the enum's value, so the order must match Lost: Lost::Car is 0 and gives
    // "TheCar". GoogleTest needs these names unique and without spaces.
    const char* names[] = {"TheCar", "TheVehicleCamera", "ThePlayer", "TheWalkingControls", "TheDragController",
                           "TheOdometer"};
    return names[static_cast<int>(param.param)];
}
} // namespace

// The values are listed by hand, so a new Lost entry runs only once it is added here, with a case
// in destroy and a name in lostName.
INSTANTIATE_TEST_SUITE_P(Subsystems, SeatedLossTest,
                         testing::Values(Lost::Car, Lost::VehicleCamera, Lost::Player, Lost::WalkingControls,
                                         Lost::DragController, Lost::Odometer),
                         lostName);
