// The frame harness: the real game scene with the full world, played by the seeded scripted run
// (app/ScriptedRun: a walk down the verge, then a drive down the lane with the road relocating),
// frame by frame at the fixed 1/60 s. Prints the median and 99th percentile of the frame cost and
// of its parts (physics: the per-step callbacks and the physics steps; steps: first-frame,
// per-frame and late steps, routines and deferred destruction; UI: the input and pointer pass
// with its layout, and the UI's drawing; render: the renderer less the UI's drawing), the draw
// calls per frame, and, walking and driving once settled, the main thread's heap calls per frame
// (malloc and its kin are replaced in this program: ours and the GL driver's apart) and its memory
// and futex system calls per frame (trapped by a seccomp filter), and the peak memory (the
// process's RSS high-water mark).
//
// Without --device it runs the whole set, each configuration in a child process of its own so
// that each peak memory is its own: the headless scene with and without its static props,
// alternated (--repeat times each), then the GL device on the offscreen video driver at each
// quality level (LP_NUM_THREADS=4 for Mesa llvmpipe unless set), and prints the ratios.
#include "app/GameRuntime.h"
#include "app/HeadlessRunner.h"
#include "app/ScriptedRun.h"
#include "bench/AllocationCount.h"
#include "bench/SyscallCount.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Subsystem.h"
#include "engine/render/Renderer.h"
#include "game/flow/GameModeManager.h"
#include "platform/vehicle/VehicleController.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <map>
#include <new>
#include <string>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Time stamps inside the frame: added after every other subsystem, so each hook runs last in
// its phase.
class PhaseProbe : public engine::Subsystem {
public:
    Clock::time_point begun, stepped, late, rendered;
    bool anyStep = false;
    void frameBegin() override {
        begun = Clock::now();
        anyStep = false;
    }
    void physicsStep(float) override {
        stepped = Clock::now();
        anyStep = true;
    }
    void afterLateUpdate() override { late = Clock::now(); }
    void render() override { rendered = Clock::now(); }
};

struct Config {
    std::string device = "null";
    int quality = 2;
    bool staticProps = true;
    int frames = 10000;
    std::uint64_t seed = 1;
    int width = 1280, height = 720;
    int traceFrom = -1, traceFrames = 0;
    bool fragments = false;   // count each pass's fragments (an OpenGL core context)
};

double percentile(std::vector<double> v, double p);

// Draw calls per view (walking and, from the car's seat, driving) with their shadow share and
// the frames that drew the kept shadow map again, and fragments a pixel by pass when counted.
struct RenderCounts {
    struct View {
        double calls = 0, shadow = 0;
        int max = 0, frames = 0, keptRedraws = 0;
    } view[2];
    double fragments[5] = {};
    double pixels = 0;
    int counted = 0;
    // The whole process's CPU time per frame (llvmpipe's threads included): steadier than the
    // wall clock on a busy machine, where those threads wait for cores.
    std::vector<double> processMs;
    double lastProcess = 0;
    int lastFrame = -2;
    static double processCpuMs() {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
    }
    // Every measured frame; settled: the phase's first seconds are over.
    void add(int frame, int phase, bool settled, const engine::FrameStats& s, const engine::FragmentCounts& f) {
        const double now = processCpuMs();
        if (frame == lastFrame + 1) processMs.push_back(now - lastProcess);
        lastProcess = now;
        lastFrame = frame;
        if (!settled) return;
        View& v = view[phase];
        v.calls += s.drawCalls;
        v.shadow += s.shadowDrawCalls;
        v.max = std::max(v.max, s.drawCalls);
        v.keptRedraws += s.shadowCacheDrawn ? 1 : 0;
        ++v.frames;
        if (f.opaque < 0) return;
        const std::int64_t passes[5] = {f.shadow, f.opaque, f.sky, f.post, f.overlay};
        for (int i = 0; i < 5; ++i) fragments[i] += static_cast<double>(passes[i]);
        pixels += static_cast<double>(s.renderSize.x) * s.renderSize.y;
        ++counted;
    }
    void print() const {
        std::printf("  process CPU per frame median %.3f ms (all threads, %zu frames)\n", percentile(processMs, 0.5),
                    processMs.size());
        const char* names[2] = {"walking", "driving"};
        for (int p = 0; p < 2; ++p) {
            const View& v = view[p];
            const double n = std::max(1, v.frames);
            std::printf("  draw calls %s %.1f (shadow %.1f, max %d), kept shadow map drawn in %d of %d frames\n", names[p],
                        v.calls / n, v.shadow / n, v.max, v.keptRedraws, v.frames);
        }
        if (!counted) return;
        const char* passes[5] = {"shadow", "opaque", "sky", "post", "overlay"};
        double total = 0;
        std::printf("  fragments a pixel:");
        for (int i = 0; i < 5; ++i) {
            std::printf(" %s %.2f", passes[i], fragments[i] / pixels);
            total += fragments[i];
        }
        std::printf(", on screen %.2f, all %.2f (%d frames)\n", (total - fragments[0]) / pixels, total / pixels, counted);
    }
};

enum Part { kTotal, kPhysics, kSteps, kUi, kRender, kCpu, kParts };
const char* const kPartNames[kParts] = {"frame", "physics", "steps", "ui", "render", "cpu"};

// This thread's CPU time: steadier than the wall clock on a shared machine (headless runs are
// single-threaded; llvmpipe's threads are not counted).
double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(static_cast<double>(v.size()) * p))];
}

long peakRssKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The world's props: everything in the road's tiles but the road, the ground and the dunes. The
// road's dressing goes with them, so a relocation has no dressing left to redraw.
int removeStaticProps(engine::Engine& e) {
    int removed = 0;
    engine::GameObject* root = e.find("Roadside");
    if (!root) return 0;
    if (GameModeManager::instance) GameModeManager::instance->relocated = nullptr;
    for (engine::Transform* tile : root->transform().children()) {
        if (tile->gameObject().name().rfind("Tile ", 0) != 0) continue;
        for (engine::Transform* c : tile->children()) {
            const std::string& n = c->gameObject().name();
            if (n == "Road" || n == "Ground" || n == "Dunes") continue;
            e.destroy(&c->gameObject());
            ++removed;
        }
    }
    return removed;
}

// What the main thread asked of the heap and the kernel: a sample before and after each frame.
struct Counters {
    enum { kOurs, kDriver, kOtherThreads, kSwitches, kSyscalls };
    static constexpr int kCount = kSyscalls + static_cast<int>(bench::kSyscallKinds);
    long long n[kCount] = {};

    static Counters sample() {
        Counters c;
        c.n[kOurs] = bench::allocations.load();
        c.n[kDriver] = bench::driverAllocations.load();
        c.n[kOtherThreads] = bench::otherThreadAllocations.load();
        rusage u{};
        getrusage(RUSAGE_THREAD, &u);
        c.n[kSwitches] = u.ru_nvcsw;
        for (int k = 0; k < bench::kSyscallKinds; ++k) c.n[kSyscalls + k] = bench::syscallCount(static_cast<bench::SyscallKind>(k));
        return c;
    }
};

// The counters of one phase's settled frames: sum, largest frame and frames with any.
struct PhaseCounts {
    int frames = 0;
    long long sum[Counters::kCount] = {}, max[Counters::kCount] = {};
    int framesWithAny[Counters::kCount] = {};

    void add(const Counters& before, const Counters& after) {
        ++frames;
        for (int i = 0; i < Counters::kCount; ++i) {
            const long long d = after.n[i] - before.n[i];
            sum[i] += d;
            max[i] = std::max(max[i], d);
            framesWithAny[i] += d > 0;
        }
    }
    double mean(int i) const { return frames ? static_cast<double>(sum[i]) / frames : 0.0; }

    void print(const char* phase, bool syscallsCounted) const {
        std::printf("  %s, %d settled frames:\n", phase, frames);
        std::printf("    heap allocations per frame %.3f (max %lld, %d frames with any)\n", mean(Counters::kOurs), max[Counters::kOurs],
                    framesWithAny[Counters::kOurs]);
        std::printf("    GL driver's heap allocations per frame %.3f (max %lld, %d frames with any); other threads' %.3f\n",
                    mean(Counters::kDriver), max[Counters::kDriver], framesWithAny[Counters::kDriver], mean(Counters::kOtherThreads));
        if (!syscallsCounted) {
            std::printf("    system calls not counted (no seccomp filter)\n");
        } else {
            std::printf("    system calls per frame:");
            for (int k = 0; k < bench::kSyscallKinds; ++k)
                std::printf("%s %s %.2f (max %lld)", k ? "," : "", bench::kSyscallNames[k], mean(Counters::kSyscalls + k),
                            max[Counters::kSyscalls + k]);
            std::printf("\n");
        }
        std::printf("    voluntary context switches per frame %.2f\n", mean(Counters::kSwitches));
    }
};

// The GL window on the offscreen video driver for --device gl; none for the null device. False
// when the window does not open.
bool openDevice(const Config& c, std::unique_ptr<engine::GraphicsDevice>& device) {
    if (c.device != "gl") return true;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    device = engine::createGraphicsDevice(engine::GraphicsBackend::OpenGL,
                                          {"Roadside bench", c.width, c.height, false, false, !c.fragments});
    if (!device) {
        std::fprintf(stderr, "bench_frame: no GL window\n");
        return false;
    }
    if (c.fragments && !device->countFragments(true)) std::fprintf(stderr, "bench_frame: no fragment counts\n");
    return true;
}

// The scripted run's plan for `frames` frames: the walk whole and the drive for the rest, or, for
// fewer, half and half after the settling.
app::ScriptedRun::Plan planFor(int frames) {
    app::ScriptedRun::Plan plan;
    plan.driveFrames = std::max(0, frames - plan.settleFrames - plan.walkFrames);
    if (frames < plan.settleFrames + plan.walkFrames) {
        plan.walkFrames = std::max(0, (frames - plan.settleFrames) / 2);
        plan.driveFrames = std::max(0, frames - plan.settleFrames - plan.walkFrames);
    }
    return plan;
}

// What one run measured over its frames after the settling.
struct Measures {
    std::vector<double> parts[kParts];
    // Heap and system calls per frame, by phase, once settled: the first ten seconds of a phase
    // still fill pools and buffers.
    static constexpr int kSettle = 600;
    PhaseCounts counts[2];
    double drawCalls = 0.0;
    RenderCounts views;
    int props = -1; // static props removed (-1: none asked for yet)
};

// Plays the scripted run to its end, one frame at a time, timing each frame and its parts.
void measure(const Config& c, app::GameRuntime& runtime, app::ScriptedRun& run, const app::ScriptedRun::Plan& plan,
             const PhaseProbe& probe, Measures& m) {
    const int walkFrom = plan.settleFrames, driveFrom = plan.settleFrames + plan.walkFrames;
    while (run.phase() != app::ScriptedRun::Phase::Done) {
        const int f = run.frame();
        const bool traced = c.traceFrom >= 0 && f >= c.traceFrom && f < c.traceFrom + c.traceFrames;
        if (traced) std::fprintf(stderr, "--- frame %d\n", f);
        const Counters before = Counters::sample();
        bench::traceAllocations = traced;
        const double c0 = threadCpuMs();
        const Clock::time_point t0 = Clock::now();
        run.step();
        const Clock::time_point t1 = Clock::now();
        const double c1 = threadCpuMs();
        bench::traceAllocations = false;
        const Counters after = Counters::sample();
        if (m.props < 0 && !c.staticProps) m.props = removeStaticProps(runtime.engine);
        if (f < plan.settleFrames) continue;
        const Clock::time_point stepsFrom = probe.anyStep ? probe.stepped : probe.begun;
        const double ui = ms(runtime.uiDrawNs * std::chrono::nanoseconds(1));
        m.parts[kTotal].push_back(ms(t1 - t0));
        m.parts[kPhysics].push_back(probe.anyStep ? ms(probe.stepped - probe.begun) : 0.0);
        m.parts[kSteps].push_back(ms(probe.late - stepsFrom) + ms(t1 - probe.rendered));
        m.parts[kUi].push_back(ms(probe.begun - t0) + ui);
        m.parts[kRender].push_back(std::max(0.0, ms(probe.rendered - probe.late) - ui));
        m.parts[kCpu].push_back(c1 - c0);
        m.drawCalls += runtime.renderer->stats().drawCalls;
        const int phase = f >= driveFrom ? 1 : 0;
        const bool settled = f >= (phase ? driveFrom : walkFrom) + Measures::kSettle;
        if (settled) m.counts[phase].add(before, after);
        m.views.add(f, phase, settled, runtime.renderer->stats(), runtime.renderer->device().fragmentCounts());
    }
}

void printReport(const Config& c, const Measures& m, app::GameRuntime& runtime, const app::ScriptedRun& run,
                 bool syscallsCounted) {
    const int n = static_cast<int>(m.parts[kTotal].size());
    double total = 0.0;
    for (double v : m.parts[kTotal]) total += v;
    std::string label = c.device == "gl" ? fmt::format("llvmpipe {}x{} quality {}", c.width, c.height, c.quality)
                                         : std::string(c.staticProps ? "headless" : "headless, no static props");
    std::printf("%s: %d frames (seed %llu)\n", label.c_str(), n, static_cast<unsigned long long>(c.seed));
    for (int p = 0; p < kParts; ++p)
        std::printf("  %-8s median %8.3f ms   p99 %8.3f ms\n", kPartNames[p], percentile(m.parts[p], 0.5),
                    percentile(m.parts[p], 0.99));
    std::printf("  fps %.1f (frames over their summed cost)\n", total > 0.0 ? 1000.0 * n / total : 0.0);
    std::printf("  draw calls per frame %.1f\n", n ? m.drawCalls / n : 0.0);
    m.views.print();
    m.counts[0].print("walking", syscallsCounted);
    m.counts[1].print("driving", syscallsCounted);
    std::printf("  car %s, driven to x %.1f, relocations %d\n", run.car() ? run.car()->gameObject().name().c_str() : "none",
                run.car() ? run.car()->transform().position().x : 0.0f, run.relocations());
    if (!c.staticProps) std::printf("  static props removed %d\n", m.props);
    // The last line of the final state: with the same seed and world, the same after any
    // change that leaves the game's behaviour alone.
    const std::string state = app::finalState(runtime.engine);
    const std::size_t last = state.rfind('\n', state.size() - 2);
    std::printf("  end state %s", state.c_str() + (last == std::string::npos ? 0 : last + 1));
    std::printf("  peak memory %.1f MiB\n", static_cast<double>(peakRssKiB()) / 1024.0);
    std::printf("  median-ms %.6f\n", percentile(m.parts[kTotal], 0.5));
    std::printf("  median-cpu-ms %.6f\n", percentile(m.parts[kCpu], 0.5));
    std::fflush(stdout);
}

int runOne(const Config& c) {
    engine::Log::setStderrEnabled(false);
    engine::Application::setScreenSize(c.width, c.height);
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / fmt::format("roadside-bench-frame-{}", getpid());
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);

    std::unique_ptr<engine::GraphicsDevice> device;
    if (!openDevice(c, device)) return 1;
    int result = 0;
    {
        app::RuntimeOptions ro;
        ro.headless = true;
        ro.seed = c.seed;
        ro.dataDir = data.string();
        ro.buildSettingsPath = ROADSIDE_BUILD_SETTINGS;
        app::GameRuntime runtime(ro, std::move(device));
        engine::Application::setQualityLevel(c.quality);
        engine::Application::setResolution(0, 0, false);
        PhaseProbe probe;
        runtime.engine.addSubsystem(&probe);

        const app::ScriptedRun::Plan plan = planFor(c.frames);
        app::ScriptedRun run(runtime, c.seed, plan);
        Measures m;
        const bool syscallsCounted = bench::countSyscalls();
        measure(c, runtime, run, plan, probe, m);
        runtime.engine.removeSubsystem(&probe);
        printReport(c, m, runtime, run, syscallsCounted);
        if (!run.car()) result = 3;
    }
    std::filesystem::remove_all(data);
    return result;
}

struct Medians {
    double wall = 0.0, cpu = 0.0;
};

// Runs one configuration in a child process and echoes its report; returns its median frame
// cost, wall clock and thread CPU time.
Medians child(const std::string& self, const std::string& args) {
    const std::string cmd = self + " " + args;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {};
    Medians median;
    char line[512];
    while (std::fgets(line, sizeof line, p)) {
        if (std::sscanf(line, "  median-ms %lf", &median.wall) == 1) continue;
        if (std::sscanf(line, "  median-cpu-ms %lf", &median.cpu) == 1) continue;
        std::fputs(line, stdout);
    }
    std::fflush(stdout);
    if (pclose(p) != 0) std::fprintf(stderr, "bench_frame: %s failed\n", args.c_str());
    return median;
}

int runAll(const Config& c, int repeat, bool gl, int glFrames) {
    std::error_code ec;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (ec) return 1;
    const std::string common = fmt::format("--frames {} --seed {} --width {} --height {}", c.frames, c.seed, c.width, c.height);
    std::vector<double> full, bare, fullCpu, bareCpu;
    for (int i = 0; i < repeat; ++i) {
        const Medians a = child(self, "--device null " + common);
        const Medians b = child(self, "--device null --no-static-props " + common);
        full.push_back(a.wall);
        fullCpu.push_back(a.cpu);
        bare.push_back(b.wall);
        bareCpu.push_back(b.cpu);
    }
    // The median of the runs' medians; the runs alternate, so a busy spell hits both kinds.
    const double f = percentile(full, 0.5), b = percentile(bare, 0.5);
    const double fc = percentile(fullCpu, 0.5), bc = percentile(bareCpu, 0.5);
    std::printf("static props: headless median %.3f ms with, %.3f ms without: %.2f x (CPU time %.3f and %.3f ms: %.2f x)\n",
                f, b, b > 0.0 ? f / b : 0.0, fc, bc, bc > 0.0 ? fc / bc : 0.0);
    // Other work on the machine only ever adds time: the quickest run of each kind is the
    // steadiest figure.
    const double fm = *std::min_element(full.begin(), full.end()), bm = *std::min_element(bare.begin(), bare.end());
    std::printf("static props, quickest runs: %.3f ms with, %.3f ms without: %.2f x\n", fm, bm, bm > 0.0 ? fm / bm : 0.0);
    if (!gl) return 0;
    setenv("LP_NUM_THREADS", "4", 0);
    std::map<int, double> level;
    const std::string glCommon = fmt::format("--frames {} --seed {} --width {} --height {}", glFrames > 0 ? glFrames : c.frames,
                                             c.seed, c.width, c.height);
    for (int q = 2; q >= 0; --q) level[q] = child(self, fmt::format("--device gl --quality {} {}", q, glCommon)).wall;
    for (int q = 2; q >= 0; --q) std::printf("quality %d: median %.3f ms, %.1f fps at the median\n", q, level[q], level[q] > 0.0 ? 1000.0 / level[q] : 0.0);
    if (level[0] > 0.0) std::printf("High against Low: %.2f x\n", level[2] / level[0]);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Roadside frame harness"};
    Config c;
    int repeat = 2;
    bool noGl = false;
    int glFrames = 0;
    cli.add_option("--device", c.device, "null or gl; without it, the whole set in child processes")
        ->check(CLI::IsMember({"null", "gl"}));
    cli.add_flag("--fragments", c.fragments, "Count each pass's fragments (with --device gl; an OpenGL core context)");
    cli.add_option("--quality", c.quality, "Quality level (0 Low, 1 Medium, 2 High)")->check(CLI::Range(0, 2));
    cli.add_flag("!--no-static-props", c.staticProps, "Remove the world's static props after the scene is built");
    cli.add_option("--frames", c.frames, "Frames of the scripted run")->check(CLI::Range(40, 1000000));
    cli.add_option("--seed", c.seed, "Random seed");
    cli.add_option("--width", c.width, "Screen width")->check(CLI::Range(64, 8192));
    cli.add_option("--height", c.height, "Screen height")->check(CLI::Range(64, 8192));
    cli.add_option("--repeat", repeat, "Headless runs of each kind in the whole set")->check(CLI::Range(1, 20));
    cli.add_flag("--no-gl", noGl, "Leave the GL runs out of the whole set");
    cli.add_option("--gl-frames", glFrames, "Frames of each GL run in the whole set (default: --frames)")->check(CLI::Range(40, 1000000));
    cli.add_option("--trace-from", c.traceFrom, "Print the call stack of each allocation from this frame on");
    cli.add_option("--trace-frames", c.traceFrames, "Frames to trace");
    CLI11_PARSE(cli, argc, argv);
    if (cli.count("--device") == 0) return runAll(c, repeat, !noGl, glFrames);
    return runOne(c);
}
