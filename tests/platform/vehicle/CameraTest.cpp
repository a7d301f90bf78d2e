/*
 * Drives the fixture car and checks where a VehicleCamera ends up in each mode. In first person
 * the rig becomes a child of the car's seat anchor; in chase mode it leaves that parent and trails
 * the car, so the test gives it seconds of frames to settle before measuring.
 */
#include "tests/platform/vehicle/CarScene.h"

#include "platform/vehicle/VehicleCamera.h"

#include <gtest/gtest.h>

using namespace engine;
using platform::VehicleCamera;
using testing_support::CarScene;

TEST(VehicleCamera, HoldsACameraChildAndFollowsItsTargetInBothModes) {
    CarScene s;
    platform::VehicleController* car = s.car(0.0f, 110.0f, 10.0f);
    GameObject* rig = s.engine.createObject("VehicleCamera");
    auto* cam = rig->addComponent<VehicleCamera>();
    ASSERT_NE(rig->transform().find("Camera"), nullptr);
    EXPECT_EQ(&cam->cameraTransform(), rig->transform().find("Camera"));

    cam->target = car;
    cam->mode = VehicleCamera::Mode::FirstPerson;
    s.engine.step();
    EXPECT_EQ(rig->transform().parent(), &car->seatAnchor()) << "in the cockpit it rides with the car";
    car->canControl = true;
    car->startOrStopEngine();
    platform::VehicleInput::throttle = true;
    s.seconds(2.0);
    EXPECT_NEAR(glm::length(cam->cameraTransform().position() - car->seatAnchor().position()), 0.0f, 1e-4f);

    cam->mode = VehicleCamera::Mode::Chase;
    s.seconds(3.0);
    EXPECT_EQ(rig->transform().parent(), nullptr);
    glm::vec3 offset = rig->transform().position() - car->transform().position();
    // The projection on the car's forward axis gives the distance along the car: an offset of (0,
    // 2, -5) from a car facing +z gives -5, which is five metres behind.
    EXPECT_LT(glm::dot(offset, car->transform().forward()), -3.0f) << "behind";
    EXPECT_GT(offset.y, 1.5f) << "and above";
    glm::vec3 toCar = glm::normalize(car->transform().position() - rig->transform().position());
    EXPECT_GT(glm::dot(rig->transform().forward(), toCar), 0.95f) << "looking at the car";

    cam->target = nullptr;
    // Read after the target is cleared, while the car still drives on.
    glm::vec3 still = rig->transform().position();
    s.seconds(0.5);
    EXPECT_EQ(rig->transform().position(), still) << "without a target it stays";
}
