#include "app/HeadlessRunner.h"

#include "app/GameRuntime.h"

#include <algorithm>
#include <chrono>
#include <fmt/format.h>
#include <vector>

namespace app {

RunSummary runHeadless(const RunOptions& options) {
    RuntimeOptions ro;
    ro.headless = true;
    ro.dataDir = options.dataDir;
    ro.seed = options.seed;
    ro.buildSettingsPath = options.buildSettingsPath;
    GameRuntime runtime(ro, nullptr);
    engine::Engine& engine = runtime.engine;
    if (options.scene >= 0) engine.scenes().loadScene(options.scene);

    std::vector<double> costs;
    costs.reserve(static_cast<std::size_t>(std::max(0, options.frames)));
    for (int i = 0; i < options.frames; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        engine.step();
        auto t1 = std::chrono::steady_clock::now();
        costs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }

    RunSummary s;
    s.frames = options.frames;
    s.physicsSteps = engine.time().physicsSteps;
    if (!costs.empty()) {
        std::sort(costs.begin(), costs.end());
        s.medianMs = costs[costs.size() / 2];
        s.p99Ms = costs[std::min(costs.size() - 1, costs.size() * 99 / 100)];
    }
    return s;
}

std::string formatSummary(const RunSummary& s) {
    return fmt::format("frames: {}\nphysics steps: {}\nframe cost median: {:.3f} ms\nframe cost p99: {:.3f} ms\n",
                       s.frames, s.physicsSteps, s.medianMs, s.p99Ms);
}

} // namespace app
