// Frame cost and heap allocations of the UI in the real menu and game scenes, headless at
// 2400x1080 after 300 frames to settle: a whole frame, the UI's drawing (layout and the overlay
// list) alone, and the event system's pointer pass alone. Allocations are the main thread's heap
// calls counted by AllocationCount (malloc and its kin replaced); the counters are per frame (or
// per call).
#include "app/GameRuntime.h"
#include "bench/AllocationCount.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList2D.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <new>

namespace {

enum Part { kFrame, kUiDraw, kUiEvents };

void run(benchmark::State& state, Part part) {
    int scene = static_cast<int>(state.range(0));
    engine::Log::setStderrEnabled(false);
    engine::Application::setScreenSize(2400, 1080);
    std::filesystem::path data = std::filesystem::temp_directory_path() / "roadside_bench_ui";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    app::RuntimeOptions options;
    options.headless = true;
    options.dataDir = data.string();
    options.buildSettingsPath = ROADSIDE_BUILD_SETTINGS;
    {
        app::GameRuntime runtime(options, nullptr);
        runtime.engine.scenes().loadScene(scene);
        runtime.engine.stepFrames(300);
        engine::DrawList2D list;
        long long before = bench::allocations.load();
        for (auto _ : state) {
            switch (part) {
            case kFrame: runtime.engine.step(); break;
            case kUiDraw:
                list.clear();
                runtime.ui->draw(list, 2400, 1080);
                break;
            case kUiEvents: runtime.events->frameBegin(); break;
            }
        }
        double n = static_cast<double>(state.iterations());
        state.counters["allocs_per_frame"] = static_cast<double>(bench::allocations.load() - before) / n;
        state.counters["quads"] = static_cast<double>(list.quads().size());
    }
    std::filesystem::remove_all(data);
}

void BM_Frame(benchmark::State& state) { run(state, kFrame); }
void BM_UiDraw(benchmark::State& state) { run(state, kUiDraw); }
void BM_UiEvents(benchmark::State& state) { run(state, kUiEvents); }

// Argument: the scene (1 the menu, 2 the game).
BENCHMARK(BM_Frame)->ArgName("scene")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiDraw)->ArgName("scene")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiEvents)->ArgName("scene")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
