// The cost of one save of the settings store with 300 changed keys, the size of a world save
// group, in a store that already holds `range(0)` keys.
#include "engine/storage/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A fresh folder for one run, removed afterwards.
struct BenchDir {
    BenchDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "roadside-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data())) path = tmpl;
    }
    ~BenchDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

// 100 each of integers, floats and placement texts, as the world save writes them.
void changeGroup(engine::SettingsStore& store, int round) {
    for (int i = 0; i < 100; ++i) {
        const std::string n = std::to_string(i);
        store.setInt("ItemType" + n, round + i);
        store.setFloat("Fuel" + n, static_cast<float>(round) * 0.5f + static_cast<float>(i));
        store.setString("ItemPos" + n, std::to_string(round) + ".25|0.5|-" + n + ".75#0|90|" + n);
    }
}

void BM_SaveOf300ChangedKeys(benchmark::State& state) {
    BenchDir dir;
    engine::SettingsStore store(dir.path + "/settings.db");
    for (int64_t i = 0; i < state.range(0); ++i) store.setString("Other" + std::to_string(i), "1.5|0|-3#0|90|0");
    changeGroup(store, 0);
    if (!store.save()) state.SkipWithError("save failed");

    int round = 1;
    for (auto _ : state) {
        state.PauseTiming();
        changeGroup(store, round++);
        state.ResumeTiming();
        if (!store.save()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveOf300ChangedKeys)->Arg(0)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
