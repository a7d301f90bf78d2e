/*
 * Drives the fixture car through real physics frames and checks speeds, heights, fuel and wheel
 * state against ranges. Each case builds its own CarScene, sets the controls through VehicleInput
 * or the scene's keyboard, lets seconds of simulated time pass and then reads the car. The
 * controls stay as set until the test changes them or the scene ends, and driving needs both
 * canControl and a running engine.
 */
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
        // Four loads above 2000 mean that more than 8000 is carried in total, and that no wheel
        // merely touches the ground.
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
            // The bounds are in metres per second: 8 to 20 is about 29 to 72 km/h.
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

TEST(Vehicle, EngineNeedsTorqueAndFuelToStart) {
    struct Case {
        float torque, fuel;
        bool starts;
    };
    for (Case c : {Case{110.0f, 10.0f, true}, Case{0.0f, 10.0f, false}, Case{110.0f, 0.0f, false}}) {
        CarScene s;
        VehicleController* car = s.car(0.0f, c.torque, c.fuel);
        car->startOrStopEngine();
        EXPECT_EQ(car->engineRunning(), c.starts) << c.torque << " N m, " << c.fuel << " l";
        if (!c.starts) continue;
        s.seconds(0.5);
        EXPECT_NEAR(car->engineRPM(), 800.0f, 50.0f) << "idling";
        car->startOrStopEngine();
        EXPECT_FALSE(car->engineRunning()) << "the same key stops it";
        // The call is a toggle, so its effect depends on the state before it: on, off, and on
        // again here. After stopEngine() one more call would start the engine if the torque were
        // not zero.
        car->startOrStopEngine();
        car->maxEngineTorque = 0.0f; // the engine is pulled out
        car->stopEngine();
        EXPECT_FALSE(car->engineRunning());
        car->startOrStopEngine();
        EXPECT_FALSE(car->engineRunning());
    }
}

TEST(Vehicle, FuelBurnsWithLoadAndTheEngineStallsWhenTheTankRunsDry) {
    CarScene s;
    VehicleController* car = s.car(0.0f, 110.0f, 10.0f);
    car->canControl = true;
    car->startOrStopEngine();
    s.seconds(10.0);
    // The tank held 10 l when the engine started. Measuring before the throttle is pressed keeps
    // the idle share apart from the full load.
    float idle = 10.0f - car->fuelLevel;
    VehicleInput::throttle = true;
    float before = car->fuelLevel;
    s.seconds(10.0);
    float full = before - car->fuelLevel;
    // 0.11 l per ten seconds at full load, a tenth of that at idle.
    EXPECT_NEAR(full, 0.11f, 0.005f);
    EXPECT_NEAR(idle, 0.011f, 0.001f);

    // At about 0.011 l a second under full load this lasts roughly 0.9 s, so the tank is dry well
    // within the two seconds. The level must then be exactly zero, not slightly below.
    car->fuelLevel = 0.01f;
    s.seconds(2.0);
    EXPECT_EQ(car->fuelLevel, 0.0f);
    EXPECT_FALSE(car->engineRunning()) << "it stalled";
    float speed = car->forwardSpeed();
    s.seconds(3.0);
    EXPECT_LT(car->forwardSpeed(), speed - 0.8f) << "no more drive: it rolls out";
    car->startOrStopEngine();
    EXPECT_FALSE(car->engineRunning()) << "an empty tank does not start";
}

TEST(Vehicle, ReadsTheKeyboardAndTheHudOnlyWhileUnderControl) {
    struct Case {
        const char* how;
        // Takes the scene because the keyboard belongs to it, while the HUD flags are static.
        std::function<void(CarScene&)> press;
    };
    std::vector<Case> cases{
        {"keyboard", [](CarScene& s) { s.input.keyDown(KeyCode::W); }},
        {"HUD", [](CarScene&) { VehicleInput::throttle = true; }},
    };
    for (const Case& c : cases) {
        CarScene s;
        VehicleController* car = s.car(0.0f, 110.0f, 10.0f);
        car->startOrStopEngine();
        c.press(s);
        s.seconds(2.0);
        EXPECT_LT(std::abs(car->forwardSpeed()), 0.05f) << c.how << ": nobody at the wheel";
        // The key or HUD flag is still held from before, so the car must react to control being
        // given without a new press.
        car->canControl = true;
        s.seconds(2.0);
        EXPECT_GT(car->forwardSpeed(), 3.0f) << c.how;
    }
}

TEST(Vehicle, BrakesReversesAndSteers) {
    CarScene s;
    VehicleController* car = s.car(0.0f, 110.0f, 20.0f);
    car->canControl = true;
    car->startOrStopEngine();
    VehicleInput::throttle = true;
    s.seconds(6.0);
    float speed = car->forwardSpeed();
    ASSERT_GT(speed, 12.0f);
    VehicleInput::throttle = false;
    VehicleInput::brake = true;
    float z = car->transform().position().z;
    // Stops at 0.3 rather than zero, while the car still rolls forward, because a brake held
    // longer puts it into reverse. The 600 steps are a limit of ten seconds.
    ASSERT_TRUE(s.engine.stepUntil([&] { return car->forwardSpeed() < 0.3f; }, 600));
    float distance = car->transform().position().z - z;
    // About 7 m/s^2: v^2 / 2a.
    EXPECT_NEAR(distance, speed * speed / 14.0f, 5.0f);
    s.seconds(3.0);
    EXPECT_LT(car->forwardSpeed(), -1.0f) << "held, the brake pedal reverses";
    EXPECT_EQ(car->gear(), -1);
    VehicleInput::brake = false;
    // Both pedals are up for a while, so the backward roll can fade before the car drives off
    // again.
    s.seconds(3.0);

    VehicleInput::throttle = true;
    VehicleInput::steerLeft = true;
    s.seconds(4.0);
    // The car started out facing +z, so left is -x; -0.3 is a turn of about 17 degrees.
    EXPECT_LT(car->transform().forward().x, -0.3f) << "it turned left";
    EXPECT_GT(car->transform().up().y, 0.97f);
}

TEST(Vehicle, StaysOnItsWheelsThroughHardTurnsAtTopSpeed) {
    CarScene s;
    // The ground reaches from z = -1000 to 1000. Thirty seconds at no more than about 28 m/s cover
    // under 850 m, so a start at -900 leaves room for the weaving that follows.
    VehicleController* car = s.car(-900.0f, 110.0f, 40.0f);
    car->canControl = true;
    car->startOrStopEngine();
    VehicleInput::throttle = true;
    s.seconds(30.0);
    float kmh = car->forwardSpeed() * 3.6f;
    EXPECT_NEAR(kmh, 100.0f, 6.0f) << "top speed";
    float lowestUp = 1.0f;
    for (int k = 0; k < 8; ++k) {
        // Both flags are written each second, so the side steered before is released as the other
        // is pressed.
        VehicleInput::steerLeft = k % 2 == 0;
        VehicleInput::steerRight = k % 2 == 1;
        for (int i = 0; i < 60; ++i) {
            s.engine.step();
            // Sampled at every step, because a car that tips and falls back would look upright at
            // the end. The limit of 0.95 is a lean of about 18 degrees.
            lowestUp = std::min(lowestUp, car->transform().up().y);
        }
    }
    EXPECT_GT(lowestUp, 0.95f) << "it leans a little and never tips";
    for (const char* w : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) EXPECT_TRUE(CarScene::wheel(car, w).isGrounded()) << w;
}

TEST(Vehicle, ABareHubLeavesTheCarRestingOnThatCorner) {
    CarScene s;
    VehicleController* car = s.car();
    platform::WheelCollider& fl = CarScene::wheel(car, "WheelFL");
    platform::WheelCollider& fr = CarScene::wheel(car, "WheelFR");
    auto lowestBodyCorner = [&] {
        // The fixture's body box: centre (0, 0.55, 0), size (1.7, 0.8, 4.1).
        float low = 1e9f;
        for (int i = 0; i < 8; ++i) {
            // The three bits of i pick the side on x, y and z: i = 5 gives (0.85, 0.15, 2.05). The
            // values are the centre plus or minus half the size.
            glm::vec3 c{(i & 1) ? 0.85f : -0.85f, (i & 2) ? 0.95f : 0.15f, (i & 4) ? 2.05f : -2.05f};
            low = std::min(low, car->transform().transformPoint(c).y);
        }
        return low;
    };
    float before = fl.transform().position().y;
    // The car's origin rests at about 0.15 and the box starts 0.15 above it, so the underside is
    // near 0.30.
    EXPECT_GT(lowestBodyCorner(), 0.25f) << "on four wheels the body is clear of the road";
    // With so small a radius the wheel no longer reaches the road, so the body has to carry that
    // corner.
    fl.radius = 0.01f; // the wheel is taken off
    s.seconds(3.0);
    EXPECT_FALSE(fl.isGrounded());
    EXPECT_LT(fl.transform().position().y, before - 0.12f) << "that corner drops";
    EXPECT_NEAR(lowestBodyCorner(), 0.0f, 0.03f) << "onto the body at the bare hub";
    EXPECT_GT(fr.transform().position().y, fl.transform().position().y + 0.05f);
    EXPECT_LT(glm::length(CarScene::body(car).velocity()), 0.05f) << "and rests there";
    EXPECT_GT(car->transform().up().y, 0.99f);

    fl.radius = 0.33f; // fitted again
    s.seconds(3.0);
    EXPECT_NEAR(fl.transform().position().y, before, 0.02f);
}

TEST(Vehicle, WheelRadiusIsInTheHubsScale) {
    struct Case {
        float scaleY, radius, clearance; // hub height above the ground on its springs
    };
    // A wheel of 0.33 m fitted to a car scaled 1.1 on y gets a radius of 0.3, the same wheel.
    for (Case c : {Case{1.0f, 0.33f, 0.453f}, Case{1.1f, 0.3f, 0.453f}, Case{1.0f, 0.43f, 0.553f}}) {
        CarScene s;
        VehicleController* car = s.car();
        car->transform().setLocalScale({1.0f, c.scaleY, 1.0f});
        for (auto* w : car->wheels()) w->radius = c.radius;
        s.seconds(3.0);
        EXPECT_NEAR(CarScene::wheel(car, "WheelRL").transform().position().y, c.clearance, 0.015f) << c.scaleY << " " << c.radius;
    }
}

TEST(Vehicle, ParkedCarSleepsAndWakesWhenDriven) {
    CarScene s;
    VehicleController* car = s.car(0.0f, 110.0f, 10.0f);
    s.seconds(4.0);
    // The engine is off and no input is held. The test does not wake the body itself, so driving
    // off must do it.
    EXPECT_TRUE(CarScene::body(car).isSleeping());
    car->canControl = true;
    car->startOrStopEngine();
    VehicleInput::throttle = true;
    s.seconds(1.0);
    EXPECT_FALSE(CarScene::body(car).isSleeping());
    EXPECT_GT(car->forwardSpeed(), 1.0f);
}

TEST(Vehicle, LandsOnItsWheelsThroughLongFrames) {
    // A window's first frames can take a third of a second: many physics steps in one frame.
    // The wheels must see where the (interpolated) body really is at every step.
    CarScene s;
    // Placed directly, because car() would settle it with short frames before the long ones could
    // act.
    GameObject* root = s.engine.instantiate(platform::fixtureCarTemplate(), {0.0f, 0.4f, 0.0f}, glm::quat(1, 0, 0, 0));
    // Six frames of 0.3 s, then 84 short ones: about 3.2 s in all, enough to land and come to
    // rest.
    for (int i = 0; i < 90; ++i) s.engine.frame(i < 6 ? 0.3 : 1.0 / 60.0);
    EXPECT_GT(root->transform().up().y, 0.99f);
    EXPECT_NEAR(root->transform().position().y, 0.15f, 0.05f);
    EXPECT_LT(glm::length(root->transform().position() - glm::vec3(0.0f, 0.15f, 0.0f)), 0.1f);
}

TEST(Vehicle, HandbrakeFromTheKeyboardOrTheHudLocksTheRearWheels) {
    struct Case {
        const char* how;
        std::function<void(CarScene&)> pull;
    };
    std::vector<Case> cases{
        {"Space", [](CarScene& s) { s.input.keyDown(KeyCode::Space); }},
        {"HUD", [](CarScene&) { VehicleInput::handbrake = true; }},
    };
    for (const Case& c : cases) {
        CarScene s;
        VehicleController* car = s.car(0.0f, 110.0f, 10.0f);
        car->canControl = true;
        car->startOrStopEngine();
        VehicleInput::throttle = true;
        s.seconds(3.0);
        // With the throttle released, the engine does not work against the handbrake while the
        // loss of speed is measured.
        VehicleInput::throttle = false;
        float speed = car->forwardSpeed();
        ASSERT_GT(speed, 8.0f);
        c.pull(s);
        s.seconds(1.0);
        EXPECT_GT(CarScene::wheel(car, "WheelRL").brakeTorque, 2000.0f) << c.how;
        // Exactly zero: the handbrake adds nothing at the front, and the foot brake is not
        // pressed.
        EXPECT_EQ(CarScene::wheel(car, "WheelFL").brakeTorque, 0.0f) << c.how << ": front wheels roll free";
        EXPECT_LT(car->forwardSpeed(), speed - 3.0f) << c.how;
    }
}
