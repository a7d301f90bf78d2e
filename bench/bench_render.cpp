// Frame cost of the renderer: the demo road with 2,000 props at 1280x720, drawn by the GL device
// on Mesa llvmpipe (SDL's offscreen video driver unless SDL_VIDEODRIVER says otherwise), with
// and without instancing, at each quality level. The null-device case is the CPU side alone.
// BM_Antialiasing holds the high level and swaps its anti-aliasing alone: none, 2 or 4 samples,
// or the edge filter. The CPU column is the whole process's (llvmpipe's threads too), steadier
// than the wall time on a busy machine. Counters: draw calls, batches and drawn instances per
// frame.
#include "app/DemoScene.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Quality.h"
#include "engine/render/Renderer.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

constexpr int kProps = 2000;

enum Antialiasing { kLevelsOwn, kNone, kSamples2, kSamples4, kEdgeFilter };

void runFrames(benchmark::State& state, engine::GraphicsBackend backend, Antialiasing aa = kLevelsOwn) {
    bool instancing = state.range(0) != 0;
    int quality = static_cast<int>(state.range(1));
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::Log::setStderrEnabled(false);
    engine::Application::setScreenSize(1280, 720);
    engine::Application::setResolution(0, 0, false);
    engine::Application::setQualityLevel(quality);

    engine::Engine engine;
    auto device = engine::createGraphicsDevice(backend, {"Roadside bench", 1280, 720, false, false});
    if (!device) {
        state.SkipWithError("no GL window");
        return;
    }
    engine::Renderer renderer(engine, std::move(device));
    renderer.setInstancing(instancing);
    if (aa != kLevelsOwn) {
        engine::QualitySettings q = engine::QualitySettings::forLevel(quality);
        q.samples = aa == kSamples2 ? 2 : aa == kSamples4 ? 4 : 1;
        q.edgeFilter = aa == kEdgeFilter;
        renderer.pinQuality(q);
    }
    app::buildDemoStage(engine);
    app::buildPropField(engine, kProps);
    engine.stepFrames(3);   // uploads and first-use costs stay out of the figures

    for (auto _ : state) engine.step();

    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["batches"] = renderer.stats().batches;
    state.counters["instances"] = renderer.stats().instances;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RoadsideFrameGl(benchmark::State& state) { runFrames(state, engine::GraphicsBackend::OpenGL); }
void BM_RoadsideFrameCpuOnly(benchmark::State& state) { runFrames(state, engine::GraphicsBackend::Null); }
void BM_Antialiasing(benchmark::State& state) {
    runFrames(state, engine::GraphicsBackend::OpenGL, static_cast<Antialiasing>(state.range(2)));
}

// Arguments: instancing (1 on, 0 off), quality level.
BENCHMARK(BM_RoadsideFrameGl)->ArgNames({"instanced", "quality"})->Args({1, 2})->Args({1, 1})->Args({1, 0})
    ->Args({0, 2})->Args({0, 0})->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
// Arguments: instancing, quality level, anti-aliasing (1 none, 2: 2 samples, 3: 4 samples, 4 the edge filter).
BENCHMARK(BM_Antialiasing)->ArgNames({"instanced", "quality", "aa"})->Args({1, 2, kNone})->Args({1, 2, kSamples2})
    ->Args({1, 2, kSamples4})->Args({1, 2, kEdgeFilter})->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_RoadsideFrameCpuOnly)->ArgNames({"instanced", "quality"})->Args({1, 2})->Args({0, 2})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace

BENCHMARK_MAIN();
