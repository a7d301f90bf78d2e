// Per-frame dispatch cost of the engine core: 1,000 objects with 3,000 components, each doing
// a little work in its per-frame, per-step and late steps; and a scene of static props (10,000
// objects whose 20,000 components have no per-frame steps) around 100 busy objects.
#include "engine/core/Engine.h"

#include <benchmark/benchmark.h>

namespace {

struct Spin : engine::Component {
    float acc = 0.0f;
    void update() override { acc += 1.0f; }
    void fixedUpdate() override { acc += 0.5f; }
    void lateUpdate() override { acc -= 0.25f; }
};

struct Idle : engine::Component {};

void buildScene(engine::Engine& e) {
    for (int i = 0; i < 1000; ++i) {
        engine::GameObject* parent = i % 10 == 0 ? nullptr : e.rootObjects().back();
        engine::GameObject* o = e.createObject("o" + std::to_string(i), parent);
        o->addComponent<Spin>();
        o->addComponent<Spin>();
        o->addComponent<Idle>();
    }
}

void BM_FrameDispatch(benchmark::State& state) {
    engine::Engine e;
    buildScene(e);
    e.step();
    for (auto _ : state) e.step();
    state.counters["components"] = 3000;
}
BENCHMARK(BM_FrameDispatch)->Unit(benchmark::kMicrosecond);

void BM_FrameDispatchStaticProps(benchmark::State& state) {
    engine::Engine e;
    for (int i = 0; i < 10000; ++i) {
        engine::GameObject* o = e.createObject("prop");
        o->addComponent<Idle>();
        o->addComponent<Idle>();
    }
    for (int i = 0; i < 100; ++i) e.createObject("busy")->addComponent<Spin>();
    e.step();
    for (auto _ : state) e.step();
    state.counters["components"] = 20100;
}
BENCHMARK(BM_FrameDispatchStaticProps)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
