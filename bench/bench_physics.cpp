// Cost of one physics step of a roadside scene: 300 or 4,800 loose crates (asleep once settled),
// 6 cars (one driving circles, five parked and asleep) and one walking character controller. The
// engine step (a 0.02 s frame: per-step callbacks, the car's wheels, the walker's move, sync, the
// Bullet step, write-back, triggers) is compared with stepping the very same Bullet world directly;
// the run ends with the ratio of the two at each crate count.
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
#include <cstdio>
#include <map>
#include <string>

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

int awakeObjects(btDiscreteDynamicsWorld& w) {
    int n = 0;
    for (int i = 0; i < w.getNumCollisionObjects(); ++i) n += w.getCollisionObjectArray()[i]->isActive();
    return n;
}

struct Scene {
    engine::Engine engine;
    engine::Input input{engine};
    engine::PhysicsWorld physics{engine};
    int awake = 0;

    explicit Scene(int crates) {
        engine::Log::setStderrEnabled(false);
        engine::GameObject* ground = engine.createObject("Ground");
        ground->transform().setPosition({0.0f, -0.5f, 0.0f});
        ground->addComponent<engine::BoxCollider>()->setSize({400.0f, 1.0f, 400.0f});
        // Rows of 20 crates 3 m apart; the large count in rows of 60, 2 m apart, in a field on the
        // far side of the parked cars, where the driving car never gets, so they stay asleep.
        const bool large = crates > 300;
        const int columns = large ? 60 : 20;
        const float spacing = large ? 2.0f : 3.0f;
        const glm::vec2 corner = large ? glm::vec2(60.0f, -80.0f) : glm::vec2(-30.0f, 10.0f);
        for (int i = 0; i < crates; ++i) {
            engine::GameObject* crate = engine.createObject("Crate");
            crate->transform().setPosition({corner.x + spacing * static_cast<float>(i % columns), 0.3f,
                                            corner.y + spacing * static_cast<float>(i / columns)});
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
        awake = awakeObjects(physics.bulletWorld());
    }
    ~Scene() { platform::VehicleInput::releaseAll(); }
};

void BM_EngineStep(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)));
    for (auto _ : state) s.engine.frame(0.02);
    state.counters["awake_objects"] = s.awake;
    state.counters["awake_at_end"] = awakeObjects(s.physics.bulletWorld());
    state.counters["objects"] = s.physics.bulletWorld().getNumCollisionObjects();
}
BENCHMARK(BM_EngineStep)->Arg(300)->Arg(4800)->Unit(benchmark::kMicrosecond);

void BM_BulletStepOnly(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)));
    btDiscreteDynamicsWorld& w = s.physics.bulletWorld();
    for (auto _ : state) w.stepSimulation(0.02f, 0, 0.02f);
    state.counters["awake_objects"] = s.awake;
    state.counters["awake_at_end"] = awakeObjects(w);
    state.counters["objects"] = w.getNumCollisionObjects();
}
BENCHMARK(BM_BulletStepOnly)->Arg(300)->Arg(4800)->Unit(benchmark::kMicrosecond);

// Prints as usual and keeps each run's time (the median when repeated), so that the engine step
// can be set against the bare Bullet step of the same world at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration) {
                times_.try_emplace(r.benchmark_name(), r.GetAdjustedRealTime());
            } else if (r.aggregate_name == "median") {
                std::string name = r.benchmark_name();
                times_[name.substr(0, name.size() - std::string("_median").size())] = r.GetAdjustedRealTime();
            }
        }
    }
    void printRatios() const {
        for (const char* crates : {"300", "4800"}) {
            auto e = times_.find(std::string("BM_EngineStep/") + crates);
            auto b = times_.find(std::string("BM_BulletStepOnly/") + crates);
            if (e == times_.end() || b == times_.end() || b->second <= 0.0) continue;
            std::printf("engine step / bare Bullet step, %s crates: %.2f x\n", crates, e->second / b->second);
        }
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
