// The first car brought back to life in the real game scene, played only with injected touches
// on the on-screen controls: walk to a jerry can, carry it to the car's filler and watch the tank
// fill, fit an engine and the missing wheel from the ground, get in through the
// driver's seat, start the engine, drive 100 m down the road and get out with F beside the car.
#include "tests/content/CarSceneFixture.h"

#include "content/scenes/CarSlots.h"
#include "engine/core/Time.h"
#include "engine/physics/MeshCollider.h"
#include "game/car/FuelTankItem.h"
#include "game/car/InterectableObjects.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/Dashboard.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/UI_Manager.h"
#include "game/handling/DraggableRigidbodyController.h"
#include "game/world/SpawnItemsManager.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelCollider.h"

#include <cmath>
#include <string>
#include <gtest/gtest.h>

namespace {

using glm::vec2;
using glm::vec3;

class CarCourseTest : public testing_support::CarSceneFixture {
protected:
    // A jerry can from the verge past the car, round the back of the car to its filler on the
    // road side; the tank fills half a litre a second.
    void fillUp(InterectableObjects* filler) {
        const float tank0 = car->fuelLevel;
        CarDetail* can = nearestPart([](const CarDetail& d) { return d.detailType == DetailType::Fuel; });
        pickUp(can);
        auto* canister = can->gameObject().getComponent<FuelTankItem>();
        const float canStart = canister->currentVolume;
        ASSERT_TRUE(route({onCar({2.5f, 0, -3.6f}), onCar({-2.2f, 0, -3.6f})}));
        offerTo(filler, onCar({-2.95f, 0, -1.86f}));
        EXPECT_EQ(can->gameObject().parent(), &filler->gameObject());
        const float level0 = car->fuelLevel;
        const double t0 = engine::Time::time();
        e().stepFrames(6 * 60);
        const float rate = (car->fuelLevel - level0) / static_cast<float>(engine::Time::time() - t0);
        EXPECT_NEAR(rate, 0.5f, 0.03f) << "litres per second";
        EXPECT_NEAR(car->fuelLevel - tank0 + canister->currentVolume, canStart, 1e-3f) << "what left the can is in the tank";
    }
    // The first car of a new world stands with its hood off: fetch an engine and drop it into
    // the open bay.
    void fitAnEngine(InterectableObjects* bay, InterectableObjects* hood) {
        EXPECT_EQ(hood->interactCollider->gameObject().parent(), nullptr) << "the hood lies beside the car";
        CarDetail* engineBlock = nearestPart([](const CarDetail& d) { return d.detailType == DetailType::Engine; });
        pickUp(engineBlock);
        ASSERT_TRUE(route({onCar({1.5f, 0, 4.0f})}));
        offerTo(bay, onCar({0, 0, 3.4f}));
        EXPECT_EQ(car->maxEngineTorque, static_cast<float>(engineBlock->torque));
        EXPECT_EQ(car->fuelConsumptionRate, engineBlock->FuelRashod);
    }
    // A wheel from the ground onto the bare hub on the verge side.
    void fitTheWheel(InterectableObjects* bareHub) {
        CarDetail* wheel = nearestPart([](const CarDetail& d) { return d.detailType == DetailType::Wheel; });
        pickUp(wheel);
        ASSERT_TRUE(route({onCar({2.8f, 0, 2.0f})}));
        offerTo(bareHub, onCar({2.6f, 0, -1.25f}));
        EXPECT_NEAR(bareHub->wheel->radius, wheel->wheelRadius, 1e-5f);
        e().stepFrames(60);
        EXPECT_TRUE(bareHub->wheel->isGrounded()) << "the car stands on its new wheel";
    }
    // Round the front to the driver's side and in through the seat.
    void getIn(InterectableObjects* seat) {
        UI_Manager* ui = UI_Manager::instance;
        ASSERT_TRUE(route({onCar({2.4f, 0, 3.4f}), onCar({-2.2f, 0, 3.4f}), onCar({-2.1f, 0, 0.3f})}));
        aimAt(seat->transform().position());
        ASSERT_TRUE(ui->interactWithItem->activeSelf()) << "the seat answers the aim";
        tap(ui->interactWithItem);
        ASSERT_EQ(GameModeManager::instance->myCar, car);
        EXPECT_TRUE(ui->carControllPanel->activeInHierarchy());
        EXPECT_FALSE(ui->playerControllPanel->activeInHierarchy());
        EXPECT_EQ(GameModeManager::instance->vehicleCamera->mode, platform::VehicleCamera::Mode::FirstPerson);
    }
    // The engine button, the dashboard lit and idling.
    void startTheEngine(Dashboard* dash) {
        EXPECT_EQ(dash->engineLight->color, dash->lightOff) << "the engine light is out before the key";
        EXPECT_EQ(dash->speedText->text, "0 km/h");
        tap(UI_Manager::instance->StaertEngin);
        ASSERT_TRUE(car->engineRunning());
        EXPECT_EQ(dash->engineLight->color, dash->lightOn) << "the key shows on the dashboard, sound or not";
        EXPECT_NEAR(dash->revolutions->value(), 800.0f / Dashboard::kRedlineRpm, 0.05f) << "idling";
    }
    // The throttle held until the car has gone 100 m down the road, the other thumb on the
    // steering buttons keeping it in its lane; then the brake until it stands.
    void driveAHundredMetres(const Dashboard* dash) {
        const vec3 from = car->transform().position();
        engine::GameObject* throttle = e().find("Throttle");
        ASSERT_NE(throttle, nullptr);
        const vec2 left = centreOf(e().find("SteerLeft")), right = centreOf(e().find("SteerRight"));
        input().touchDown(3, centreOf(throttle));
        int steering = 0; // -1 left, +1 right
        auto steer = [&](int want) {
            if (want == steering) return;
            if (steering) input().touchUp(4, steering < 0 ? left : right);
            if (want) input().touchDown(4, want < 0 ? left : right);
            steering = want;
        };
        const bool drove = e().stepUntil([&] {
            // Heading +x, left is +z: aim back at the lane a few metres ahead.
            const float ahead = car->transform().position().z + 4.0f * car->transform().forward().z - from.z;
            steer(ahead < -0.3f ? -1 : ahead > 0.3f ? 1 : 0);
            return car->transform().position().x - from.x >= 100.0f;
        }, 60 * 40);
        steer(0);
        const int shownSpeed = std::stoi(dash->speedText->text);
        EXPECT_NEAR(shownSpeed, car->forwardSpeed() * 3.6f, 1.0f) << "km/h";
        EXPECT_GT(shownSpeed, 20);
        EXPECT_GT(dash->revolutions->value(), 1500.0f / Dashboard::kRedlineRpm) << "under load";
        input().touchUp(3, centreOf(throttle));
        ASSERT_TRUE(drove) << "only " << car->transform().position().x - from.x << " m";
        EXPECT_NEAR(car->transform().position().z, from.z, 0.8f) << "in its lane";
        engine::GameObject* brake = e().find("Brake");
        input().touchDown(3, centreOf(brake));
        e().stepUntil([&] { return car->forwardSpeed() < 0.3f; }, 60 * 10);
        input().touchUp(3, centreOf(brake));
        e().stepFrames(30);
    }
    // Out with F, beside the driver's door.
    void getOut() {
        UI_Manager* ui = UI_Manager::instance;
        tap(e().find("ExitCar"));
        EXPECT_EQ(GameModeManager::instance->myCar, nullptr);
        EXPECT_TRUE(body->activeInHierarchy());
        EXPECT_TRUE(ui->playerControllPanel->activeInHierarchy());
        const vec3 local = car->transform().inverseTransformPoint(position());
        EXPECT_NEAR(local.x, -1.5f, 0.3f) << "on the driver's side";
        EXPECT_LT(flatDistance(position(), car->transform().position()), 2.0f);
    }
};

} // namespace

TEST_F(CarCourseTest, FillUpFitAnEngineAndAWheelGetInDriveOffAndGetOutWithTouchesOnly) {
    InterectableObjects* filler = slot(content::kFuelFillerSlot);
    InterectableObjects* bay = slot(content::kEngineBaySlot);
    InterectableObjects* bareHub = slot("WheelRR");
    InterectableObjects* seat = slot(content::kSeatSlot);
    InterectableObjects* hood = slot("HoodHinge");
    ASSERT_TRUE(filler && bay && bareHub && seat && hood);
    ASSERT_EQ(bareHub->nowDetail, nullptr) << "the first car is found without its right rear wheel";
    ASSERT_EQ(car->maxEngineTorque, 0.0f) << "and without an engine";
    EXPECT_FALSE(UI_Manager::instance->StaertEngin->activeInHierarchy());

    ASSERT_NO_FATAL_FAILURE(fillUp(filler));
    ASSERT_NO_FATAL_FAILURE(fitAnEngine(bay, hood));
    ASSERT_NO_FATAL_FAILURE(fitTheWheel(bareHub));
    ASSERT_NO_FATAL_FAILURE(getIn(seat));
    e().stepFrames(2);
    auto* dash = e().find("Dashboard")->getComponent<Dashboard>();
    ASSERT_NO_FATAL_FAILURE(startTheEngine(dash));
    ASSERT_NO_FATAL_FAILURE(driveAHundredMetres(dash));
    getOut();
}
