#include "tests/platform/vehicle/CarScene.h"

#include "engine/core/Layers.h"

#include <gtest/gtest.h>

using namespace engine;
using platform::VehicleController;
using platform::VehicleInput;
using testing_support::CarScene;

TEST(Vehicle, StandsOnItsWheels) {
    CarScene s;
    VehicleController* car = s.car();
    for (const char* w : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
        EXPECT_TRUE(CarScene::wheel(car, w).isGrounded()) << w;
        EXPECT_GT(CarScene::wheel(car, w).load(), 2000.0f) << w;
    }
    glm::vec3 up = car->transform().up();
    EXPECT_GT(up.y, 0.999f);
    EXPECT_NEAR(car->transform().position().y, 0.15f, 0.05f);
    EXPECT_EQ(car->gameObject().layer(), VehicleController::kLayer);
    EXPECT_EQ(Layers::layerToName(VehicleController::kLayer), "Vehicle");
}

TEST(Vehicle, AcceleratesWithTorqueAndNotWithout) {
    struct Case {
        float torque;
        bool moves;
    };
    for (Case c : {Case{110.0f, true}, Case{0.0f, false}}) {
        CarScene s;
        VehicleController* car = s.car(0.0f, c.torque, 40.0f);
        car->canControl = true;
        car->startOrStopEngine();
        EXPECT_EQ(car->engineRunning(), c.moves) << "an engine without torque does not start";
        VehicleInput::throttle = true;
        s.seconds(5.0);
        float speed = car->forwardSpeed();
        float travelled = car->transform().position().z;
        if (c.moves) {
            EXPECT_GT(speed, 8.0f) << "about 0 to 50 km/h in 5 s for an old car";
            EXPECT_LT(speed, 20.0f);
            EXPECT_GT(travelled, 15.0f);
            EXPECT_GT(car->engineRPM(), 1000.0f);
        } else {
            EXPECT_LT(std::abs(speed), 0.05f);
            EXPECT_LT(std::abs(travelled), 0.05f);
        }
    }
}
