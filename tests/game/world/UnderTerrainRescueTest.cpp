// The rescue from under the ground of a car with fitted panels: the probe for the ground skips
// every part of the fallen car, the panels on bodies of their own as well as the colliders of
// the car's own body, so the car lands above the ground and not on top of itself.
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/UnderTerrainTrigger.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <vector>

namespace {

using glm::vec3;

// The ground's top at y = 0 and the rescue volume just under it (y from -5 to -1).
class UnderTerrainRescue : public ::testing::Test {
protected:
    void SetUp() override {
        box("Ground", nullptr, {0, -0.5f, 0}, vec3(40, 1, 40));
        engine::GameObject* volume = box("UnderTerrain", nullptr, {0, -3, 0}, vec3(400, 4, 400));
        volume->getComponent<engine::BoxCollider>()->setTrigger(true);
        volume->addComponent<UnderTerrainTrigger>();
    }
    // An object of its own with a box collider, centred at `centre`.
    engine::GameObject* box(const char* name, engine::GameObject* parent, vec3 centre, vec3 size) {
        engine::GameObject* o = e.createObject(name, parent);
        o->transform().setPosition(centre);
        o->addComponent<engine::BoxCollider>()->setSize(size);
        return o;
    }
    // A car sunk nose first through the ground at `at`: its chassis in the volume, a collider of
    // the chassis's own body under it, and its fitted panels (each on a kinematic body of its
    // own, as a fitted part is) rising to `panelTop`, the hood over the probe's line and the
    // tailgate beside it.
    engine::Rigidbody* sunkCar(vec3 at, float panelTop) {
        engine::GameObject* car = box("Car", nullptr, at, vec3(2, 1, 4));
        box("Exhaust", car, at + vec3(0.5f, -0.6f, 1), vec3(0.2f));
        const float bottom = at.y + 0.5f;
        for (vec3 place : {vec3(0, 0, 0), vec3(0.6f, 0, -1.6f)}) {
            const vec3 centre(at.x + place.x, (bottom + panelTop) * 0.5f, at.z + place.z);
            engine::GameObject* panel = box("Panel", car, centre, vec3(0.8f, panelTop - bottom, 0.8f));
            panel->addComponent<engine::Rigidbody>()->setKinematic(true);
        }
        auto* body = car->addComponent<engine::Rigidbody>();
        body->setUseGravity(false);
        body->setVelocity({0, -2, 0});
        return body;
    }

    engine::Engine e;
    engine::PhysicsWorld physics{e};
};

// The car's parts, each as an offset from the car.
std::vector<vec3> partOffsets(const engine::Transform& car) {
    std::vector<vec3> offsets;
    for (int i = 0; i < car.childCount(); ++i) offsets.push_back(car.child(i)->position() - car.position());
    return offsets;
}

TEST_F(UnderTerrainRescue, ACarWithFittedPanelsLandsAboveTheGroundInOnePiece) {
    struct Case {
        const char* what;
        float panelTop; // the panels' top: through the ground (above 0), or in the volume with the car
    };
    for (const Case& c : {Case{"panels through the ground", 1.5f}, Case{"panels in the volume", -1.5f}}) {
        SCOPED_TRACE(c.what);
        engine::Rigidbody* car = sunkCar({3, -3, 4}, c.panelTop);
        const std::vector<vec3> offsets = partOffsets(car->transform());
        e.stepFrames(3);
        const vec3 p = car->transform().position();
        EXPECT_NEAR(p.x, 3.0f, 1e-3f);
        EXPECT_NEAR(p.y, 1.0f, 0.2f) << "1 m above the ground, not above its own panels";
        EXPECT_NEAR(car->velocity().y, 0.0f, 0.5f);
        const std::vector<vec3> after = partOffsets(car->transform());
        for (std::size_t i = 0; i < offsets.size(); ++i)
            EXPECT_LT(glm::distance(after[i], offsets[i]), 1e-3f) << "part " << i << " moved on the car";
        e.destroy(&car->gameObject());
        e.step();
    }
}

} // namespace
