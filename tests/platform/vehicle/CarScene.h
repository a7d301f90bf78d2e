/*
 * Builds an engine with input, physics and a ground box, and puts fixture cars on it for the
 * vehicle tests. VehicleInput is static and outlives a scene, so it is released at both ends to
 * keep a held pedal out of the next test.
 */
#pragma once
// A flat test track with the fixture car standing on it.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "platform/vehicle/FixtureCar.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleInput.h"
#include "platform/vehicle/WheelCollider.h"

namespace testing_support {

struct CarScene {
    // Must come before input and physics, which take a reference to it: members are built in this
    // order and destroyed in reverse.
    engine::Engine engine;
    engine::Input input{engine};
    engine::PhysicsWorld physics{engine};
    engine::GameObject* ground = nullptr;

    CarScene() {
        engine::Log::setStderrEnabled(false);
        platform::VehicleInput::releaseAll();
        ground = engine.createObject("Ground");
        // The box is 1 high, so a centre at -0.5 puts its top at y = 0.
        ground->transform().setPosition({0.0f, -0.5f, 0.0f});
        ground->addComponent<engine::BoxCollider>()->setSize({400.0f, 1.0f, 2000.0f});
    }
    ~CarScene() { platform::VehicleInput::releaseAll(); }

    // A car on the ground at z, settled on its springs, with an engine and fuel when asked.
    platform::VehicleController* car(float z = 0.0f, float torque = 0.0f, float fuel = 0.0f, float x = 0.0f) {
        engine::GameObject* root = engine.instantiate(platform::fixtureCarTemplate(), {x, 0.3f, z}, glm::quat(1, 0, 0, 0));
        auto* vc = root->getComponent<platform::VehicleController>();
        vc->maxEngineTorque = torque;
        vc->fuelLevel = fuel;
        // Lets the drop from 0.3 die out, so callers get a car at rest.
        seconds(1.5);
        return vc;
    }
    // Adding 0.5 rounds to the nearest frame at 60 a second: 1.5 s gives 90.5, cut to 90.
    void seconds(double s) { engine.stepFrames(static_cast<int>(s * 60.0 + 0.5)); }
    static engine::Rigidbody& body(platform::VehicleController* vc) { return *vc->gameObject().getComponent<engine::Rigidbody>(); }
    static platform::WheelCollider& wheel(platform::VehicleController* vc, const char* name) {
        return *vc->transform().find(name)->gameObject().getComponent<platform::WheelCollider>();
    }
};

} // namespace testing_support
