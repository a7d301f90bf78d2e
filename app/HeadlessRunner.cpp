#include "app/HeadlessRunner.h"

#include "app/GameRuntime.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fmt/format.h>
#include <vector>

namespace app {
namespace {

// FNV-1a over the bits of each value.
void mix(std::uint64_t& hash, float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 4; ++i) {
        hash ^= (bits >> (8 * i)) & 0xffu;
        hash *= 1099511628211ull;
    }
}

void describe(const engine::GameObject& o, std::string& lines, std::uint64_t& hash, int& count) {
    const engine::Transform& t = o.transform();
    glm::vec3 p = t.position();
    glm::quat q = t.rotation();
    for (float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) mix(hash, v);
    ++count;
    if (o.activeInHierarchy() && (o.getComponent<engine::Rigidbody>() || o.getComponent<engine::CharacterController>()))
        lines += fmt::format("{} {:.6f} {:.6f} {:.6f} rot {:.6f} {:.6f} {:.6f} {:.6f}\n", o.name(), p.x, p.y, p.z, q.w, q.x,
                             q.y, q.z);
    for (const engine::Transform* c : t.children()) describe(c->gameObject(), lines, hash, count);
}

} // namespace

std::string finalState(const engine::Engine& engine) {
    std::string lines;
    std::uint64_t hash = 14695981039346656037ull;
    int count = 0;
    for (const engine::GameObject* root : engine.rootObjects()) describe(*root, lines, hash, count);
    return lines + fmt::format("objects: {}, pose checksum: {:016x}\n", count, hash);
}

RunSummary runHeadless(const RunOptions& options) {
    RuntimeOptions ro;
    ro.headless = true;
    ro.dataDir = options.dataDir;
    ro.seed = options.seed;
    ro.buildSettingsPath = options.buildSettingsPath;
    ro.recordAudioPath = options.recordAudioPath;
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
    if (options.dumpState) s.state = finalState(engine);
    return s;
}

std::string formatSummary(const RunSummary& s) {
    return fmt::format("frames: {}\nphysics steps: {}\nframe cost median: {:.3f} ms\nframe cost p99: {:.3f} ms\n",
                       s.frames, s.physicsSteps, s.medianMs, s.p99Ms) +
           s.state;
}

} // namespace app
