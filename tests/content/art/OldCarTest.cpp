// The old car bodies on the vehicle package's car: tyres on the ground that steer and spin with
// the wheel colliders, a body that covers the car's colliders, meshes shared per variant.
#include "content/art/OldCar.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "tests/platform/vehicle/CarScene.h"

#include <gtest/gtest.h>

namespace {

using glm::vec3;

class OldCar : public ::testing::Test {
protected:
    engine::GameObject* wheelOf(platform::VehicleController* vc, const char* hub) {
        engine::Transform* t = vc->transform().find(std::string(hub) + "/Wheel");
        return t ? &t->gameObject() : nullptr;
    }
    static std::shared_ptr<const engine::Mesh> bodyMesh(platform::VehicleController* vc) {
        engine::Transform* t = vc->transform().find("CarBody");
        return t ? t->gameObject().getComponent<engine::MeshRenderer>()->mesh() : nullptr;
    }
    testing_support::CarScene scene;
    engine::LogCapture log;
};

TEST_F(OldCar, TyresStandOnTheGroundSteerWithTheFrontWheelsAndRoll) {
    platform::VehicleController* vc = scene.car(0.0f, 250.0f, 20.0f);
    content::dressOldCar(&vc->gameObject(), 0);
    vc->canControl = true;
    vc->startOrStopEngine();
    platform::VehicleInput::throttle = true;
    platform::VehicleInput::steerRight = true;
    scene.seconds(1.0);
    ASSERT_GT(vc->forwardSpeed(), 1.0f);

    const vec3 carForward = vc->transform().forward();
    const char* const hubs[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    vec3 upBefore[4];
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(hubs[i]);
        engine::GameObject* tyre = wheelOf(vc, hubs[i]);
        ASSERT_NE(tyre, nullptr);
        auto& collider = testing_support::CarScene::wheel(vc, hubs[i]);
        ASSERT_TRUE(collider.isGrounded());
        // The tyre's lowest point is on the ground (the track's top is y = 0).
        EXPECT_NEAR(tyre->transform().position().y - collider.radius, 0.0f, 0.03f);
        // Turned by the steering about the car's up axis: the axle stays level.
        vec3 rolling = glm::cross(tyre->transform().right(), vc->transform().up());
        float turned = glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(rolling), carForward), -1.0f, 1.0f)));
        EXPECT_NEAR(turned, std::abs(collider.steerAngle), 0.5f);
        EXPECT_NEAR(glm::dot(tyre->transform().right(), vc->transform().up()), 0.0f, 1e-3f);
        if (i < 2) {
            EXPECT_GT(collider.steerAngle, 5.0f);
        }
        upBefore[i] = tyre->transform().up();
    }
    // Rolling: each tyre's own up axis turns as the car moves on.
    scene.engine.stepFrames(6);
    for (int i = 0; i < 4; ++i) EXPECT_LT(glm::dot(upBefore[i], wheelOf(vc, hubs[i])->transform().up()), 0.99f) << hubs[i];
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(OldCar, TheBodyCoversTheCarsCollidersSnugly) {
    platform::VehicleController* vc = scene.car();
    for (int variant = 0; variant < content::kOldCarVariants; ++variant) {
        SCOPED_TRACE(variant);
        engine::GameObject* root = scene.engine.instantiate(platform::fixtureCarTemplate(), {6.0f * variant + 6.0f, 0.3f, 0.0f},
                                                            glm::quat(1, 0, 0, 0));
        content::dressOldCar(root, variant);
        auto mesh = root->transform().find("CarBody")->gameObject().getComponent<engine::MeshRenderer>()->mesh();
        ASSERT_NE(mesh, nullptr);
        for (auto* box : root->getComponentsInChildren<engine::BoxCollider>()) {
            vec3 lo = box->transform().localPosition() + box->center() - box->size() * 0.5f;
            vec3 hi = box->transform().localPosition() + box->center() + box->size() * 0.5f;
            if (&box->gameObject() == root) {
                lo = box->center() - box->size() * 0.5f;
                hi = box->center() + box->size() * 0.5f;
            }
            // No collider pokes out of the body, and the body is not much bigger than them
            // (mirrors and bumpers stand out a little).
            EXPECT_TRUE(glm::all(glm::lessThanEqual(mesh->boundsMin(), lo + vec3(0.02f)))) << box->gameObject().name();
            EXPECT_TRUE(glm::all(glm::greaterThanEqual(mesh->boundsMax(), hi - vec3(0.02f)))) << box->gameObject().name();
        }
        EXPECT_LT(mesh->boundsMax().x - mesh->boundsMin().x, 1.7f + 0.4f);
        EXPECT_LT(mesh->boundsMax().z - mesh->boundsMin().z, 4.1f + 0.4f);
    }
    (void)vc;
}

TEST_F(OldCar, CarsOfOneVariantShareTheirBodyMesh) {
    auto dressed = [&](int variant, float x) {
        engine::GameObject* root = scene.engine.instantiate(platform::fixtureCarTemplate(), {x, 0.3f, 0.0f}, glm::quat(1, 0, 0, 0));
        content::dressOldCar(root, variant);
        return bodyMesh(root->getComponent<platform::VehicleController>());
    };
    auto a = dressed(1, 0.0f), b = dressed(1, 5.0f), wrapped = dressed(1 + content::kOldCarVariants, 10.0f), other = dressed(2, 15.0f);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, wrapped);
    EXPECT_NE(a, other);
}

TEST_F(OldCar, NoCarIsAnErrorLineAndNothingElse) {
    std::size_t before = scene.engine.objectCount();
    content::dressOldCar(nullptr, 0);
    EXPECT_EQ(scene.engine.objectCount(), before);
    EXPECT_EQ(log.errorCount(), 1);
}

} // namespace
