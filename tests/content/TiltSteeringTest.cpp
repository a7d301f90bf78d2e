// Tilt steering in the real game scene: accelerometer readings injected through Input steer the
// first car's front wheels once the setting is on, counted from the phone's angle when driving
// started, with the dead zone; off, or without an accelerometer, the tilt does nothing.
#include "tests/content/CarSceneFixture.h"

#include "engine/storage/SettingsStore.h"
#include "game/flow/GameModeManager.h"
#include "game/persistence/StoreKeys.h"
#include "platform/vehicle/WheelCollider.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// The accelerometer of a phone held in landscape, leaned back 35 degrees and turned clockwise
// by `turn` degrees like a wheel.
glm::vec3 held(float turn) {
    const float rad = 3.14159265f / 180.0f, g = 9.81f;
    const float a = 3.14159265f + turn * rad;
    return {g * std::cos(35 * rad) * std::cos(a), g * std::cos(35 * rad) * std::sin(a), g * std::sin(35 * rad)};
}

class TiltSteeringTest : public testing_support::CarSceneFixture {
protected:
    // The front wheels' steering angle (degrees, right positive) once the wheel has settled.
    float steering() {
        e().stepFrames(40);
        float sum = 0.0f;
        int n = 0;
        for (const platform::WheelCollider* w : car->wheels())
            if (car->transform().inverseTransformPoint(w->transform().position()).z > 0.0f) {
                sum += w->steerAngle;
                ++n;
            }
        return n ? sum / static_cast<float>(n) : 0.0f;
    }
    void seat(float turnAtStart) {
        input().accelerometer(held(turnAtStart));
        e().step();
        GameModeManager::instance->SeatCar(car);
        e().stepFrames(3);
    }
};

TEST_F(TiltSteeringTest, ReadingsSteerFromTheAngleDrivingStartedAtPastTheDeadZone) {
    struct Case {
        const char* what;
        bool sensor, on;
        float startTurn, turn;
        int sign; // of the steering: -1 left, 0 straight, 1 right
    };
    const Case cases[] = {
        {"turned clockwise", true, true, 0, 20, 1},
        {"turned anticlockwise", true, true, 0, -20, -1},
        {"inside the dead zone", true, true, 0, 2, 0},
        {"held turned when driving started: that is straight", true, true, 25, 25, 0},
        {"and the turn counts from there", true, true, 25, 5, -1},
        {"tilt steering off (the default)", true, false, 0, 20, 0},
        {"no accelerometer", false, true, 0, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input().setAccelerometerAvailable(c.sensor);
        engine::SettingsStore::shared().setInt(StoreKeys::TiltSteeringToggle, c.on ? 1 : 0);
        seat(c.startTurn);
        EXPECT_NEAR(steering(), 0.0f, 0.01f) << "straight ahead as driving starts";
        input().accelerometer(held(c.turn));
        const float angle = steering();
        if (c.sign == 0) EXPECT_NEAR(angle, 0.0f, 0.01f);
        else EXPECT_GT(angle * static_cast<float>(c.sign), 5.0f) << angle;
        GameModeManager::instance->ExitCar();
        e().stepFrames(3);
    }
}

TEST_F(TiltSteeringTest, TheSensitivityBringsFullLockCloser) {
    input().setAccelerometerAvailable(true);
    engine::SettingsStore::shared().setInt(StoreKeys::TiltSteeringToggle, 1);
    float angles[2];
    for (int i = 0; i < 2; ++i) {
        engine::SettingsStore::shared().setFloat(StoreKeys::TiltSensitivity, i == 0 ? 1.0f : 2.0f);
        seat(0);
        input().accelerometer(held(9));
        angles[i] = steering();
        GameModeManager::instance->ExitCar();
        e().stepFrames(3);
    }
    // Standing, full lock is the car's own; 9 degrees is 6 past the dead zone of 27 to full
    // lock at sensitivity 1, and of 12 at sensitivity 2.
    EXPECT_NEAR(angles[0], car->maxSteerAngle * 6.0f / 27.0f, 0.1f);
    EXPECT_NEAR(angles[1], car->maxSteerAngle * 0.5f, 0.1f);
}

} // namespace
