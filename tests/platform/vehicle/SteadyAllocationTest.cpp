// Steady frames allocate nothing: a walker going round, the fixture car driven in a circle and
// props going in and out of play (the road's pools) and jumping far (its relocations), counted
// by the frame harness's heap counter (bench/AllocationCount, which replaces malloc and its kin
// in this program) once the first ten seconds have grown every pool and list.
#include "CarScene.h"
#include "bench/AllocationCount.h"
#include "engine/physics/CharacterController.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using platform::VehicleInput;
using testing_support::CarScene;

namespace {

struct Case {
    const char* name;
    bool walk, drive, props;
};

constexpr int kWarmUp = 600;
constexpr int kCounted = 1200;

TEST(SteadyAllocation, SteadyFramesAllocateNothing) {
    for (const Case& c : {Case{"walking", true, false, false}, Case{"driving", false, true, false},
                          Case{"walking and driving among props coming and going", true, true, true}}) {
        SCOPED_TRACE(c.name);
        CarScene s;
        engine::CharacterController* walker = nullptr;
        if (c.walk) {
            engine::GameObject* o = s.engine.createObject("Walker");
            o->transform().setPosition({-60.0f, 1.2f, 0.0f});
            walker = o->addComponent<engine::CharacterController>();
        }
        if (c.drive) {
            platform::VehicleController* car = s.car(0.0f, 110.0f, 40.0f);
            car->canControl = true;
            car->startOrStopEngine();
            VehicleInput::throttle = true;
            VehicleInput::steerLeft = true;
        }
        std::vector<engine::GameObject*> props;
        if (c.props) {
            // Crates, a third of them static.
            for (int i = 0; i < 24; ++i) {
                engine::GameObject* o = s.engine.createObject("Crate");
                o->transform().setPosition({60.0f + 2.0f * static_cast<float>(i % 6), 0.5f, 2.0f * static_cast<float>(i / 6)});
                o->addComponent<engine::BoxCollider>()->setSize(glm::vec3(1.0f));
                if (i % 3 != 0) o->addComponent<engine::Rigidbody>()->setMass(5.0f);
                props.push_back(o);
            }
        }
        auto frame = [&](int f) {
            if (walker) {
                const float a = static_cast<float>(f) * 0.01f;
                walker->move(glm::vec3(std::cos(a), -0.5f, std::sin(a)) * (4.0f / 60.0f));
            }
            // Every 20 frames four props leave play, the four that left before come back and one
            // jumps 300 m and back, as the road's pools and relocations do.
            if (!props.empty() && f % 20 == 0) {
                const std::size_t k = static_cast<std::size_t>(f / 20) % 6;
                for (std::size_t i = 0; i < 4; ++i) {
                    props[(k * 4 + i) % props.size()]->setActive(false);
                    props[((k + 5) * 4 + i) % props.size()]->setActive(true);
                }
                engine::Transform& t = props[1]->transform();
                t.setPosition(t.position() + glm::vec3(0.0f, 0.0f, f % 40 == 0 ? 300.0f : -300.0f));
            }
            s.engine.step();
        };
        int f = 0;
        for (; f < kWarmUp; ++f) frame(f);
        const long long before = bench::allocations.load();
        for (; f < kWarmUp + kCounted; ++f) frame(f);
        EXPECT_EQ(bench::allocations.load() - before, 0)
            << "heap calls in steady frames; bench_frame --trace-from shows where they come from";
    }
}

} // namespace
