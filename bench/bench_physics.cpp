// Cost of one physics step of a roadside scene: 300 loose crates (asleep once settled), 6 cars
// (one driving circles, five parked and asleep) and one walking character controller. The engine
// step (a 0.02 s frame: per-step callbacks, the car's wheels, the walker's move, sync, the Bullet
// step, write-back, triggers) is compared with stepping the very same Bullet world directly.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "platform/vehicle/FixtureCar.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleInput.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <cmath>

namespace {

// Walks the capsule round a circle, one move per frame with gravity, as the player does.
struct Walker : engine::Component {
    engine::CharacterController* cc = nullptr;
    float angle = 0.0f, fall = 0.0f;
    void awake() override { cc = gameObject().getComponent<engine::CharacterController>(); }
    void update() override {
        float dt = engine::Time::deltaTime();
        angle += dt * 0.3f;
        fall = cc->isGrounded() ? 0.0f : fall - 9.81f * dt;
        cc->move(glm::vec3(std::cos(angle) * 3.0f, fall, std::sin(angle) * 3.0f) * dt);
    }
};

struct Scene {
    engine::Engine engine;
    engine::Input input{engine};
    engine::PhysicsWorld physics{engine};
    int awake = 0;

    Scene() {
        engine::Log::setStderrEnabled(false);
        engine::GameObject* ground = engine.createObject("Ground");
        ground->transform().setPosition({0.0f, -0.5f, 0.0f});
        ground->addComponent<engine::BoxCollider>()->setSize({400.0f, 1.0f, 400.0f});
        for (int i = 0; i < 300; ++i) {
            engine::GameObject* crate = engine.createObject("Crate");
            crate->transform().setPosition({-30.0f + 3.0f * static_cast<float>(i % 20), 0.3f, 10.0f + 3.0f * static_cast<float>(i / 20)});
            crate->addComponent<engine::BoxCollider>()->setSize(glm::vec3(0.6f));
            crate->addComponent<engine::Rigidbody>()->setMass(8.0f);
        }
        for (int i = 0; i < 6; ++i) {
            engine::GameObject* car = engine.instantiate(platform::fixtureCarTemplate(),
                                                         {-40.0f + 14.0f * static_cast<float>(i), 0.3f, -20.0f}, glm::quat(1, 0, 0, 0));
            auto* vc = car->getComponent<platform::VehicleController>();
            vc->maxEngineTorque = 110.0f;
            vc->fuelLevel = 40.0f;
            if (i == 0) {
                vc->canControl = true;
                vc->startOrStopEngine();
            }
        }
        platform::VehicleInput::throttle = true;
        platform::VehicleInput::steerLeft = true;
        engine::GameObject* player = engine.createObject("Player");
        player->transform().setPosition({0.0f, 1.1f, -50.0f});
        player->addComponent<engine::CharacterController>();
        player->addComponent<Walker>();
        // Settle: the crates and the parked cars fall asleep.
        for (int i = 0; i < 250; ++i) engine.frame(0.02);
        btDiscreteDynamicsWorld& w = physics.bulletWorld();
        for (int i = 0; i < w.getNumCollisionObjects(); ++i) awake += w.getCollisionObjectArray()[i]->isActive();
    }
    ~Scene() { platform::VehicleInput::releaseAll(); }
};

void BM_EngineStep(benchmark::State& state) {
    Scene s;
    for (auto _ : state) s.engine.frame(0.02);
    state.counters["awake_objects"] = s.awake;
    state.counters["objects"] = s.physics.bulletWorld().getNumCollisionObjects();
}
BENCHMARK(BM_EngineStep)->Unit(benchmark::kMicrosecond);

void BM_BulletStepOnly(benchmark::State& state) {
    Scene s;
    btDiscreteDynamicsWorld& w = s.physics.bulletWorld();
    for (auto _ : state) w.stepSimulation(0.02f, 0, 0.02f);
    state.counters["awake_objects"] = s.awake;
    state.counters["objects"] = w.getNumCollisionObjects();
}
BENCHMARK(BM_BulletStepOnly)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
