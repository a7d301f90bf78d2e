// The cost of one save of the settings store with 300 changed keys, the size of a world save
// group, in a store that already holds `range(0)` keys; and the game's whole world save of 50
// items and 3 cars with their parts against one bare SQLite transaction of the same rows.
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/SettingsStore.h"
#include "game/car/FuelTankItem.h"
#include "game/car/InterectableObjects.h"
#include "game/flow/GameModeManager.h"
#include "game/persistence/SaveCarParam.h"
#include "game/persistence/SaveItemManager.h"
#include "game/survival/EatManager.h"
#include "game/world/SpawnItemsManager.h"
#include "platform/hud_kit/Odometer.h"
#include "platform/vehicle/FixtureCar.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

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

// A small game scene: the managers, a player, 50 active pooled items within the radius (every
// fifth a canister) and 3 cars with 4 loose body parts each, all near the player.
struct WorldScene {
    engine::Engine e;
    engine::PhysicsWorld physics{e};
    SaveItemManager* saver = nullptr;

    WorldScene() {
        engine::GameObject* managers = e.createObject("GamesManagers");
        auto* gm = managers->addComponent<GameModeManager>();
        auto* spawner = managers->addComponent<SpawnItemsManager>();
        saver = managers->addComponent<SaveItemManager>();
        managers->addComponent<EatManager>()->currentHealth = 70.0f;
        gm->player = e.createObject("Player");
        gm->odometr = e.createObject("odometer")->addComponent<platform::Odometer>();
        gm->odometr->rawValue = 12.5f;
        spawner->itemToSpawn.resize(5);
        for (int i = 0; i < 50; ++i) {
            engine::GameObject* copy = e.createObject(i % 5 == 0 ? "fcan" : "water", managers);
            if (i % 5 == 0) copy->addComponent<FuelTankItem>()->currentVolume = 7.25f;
            copy->transform().setPosition({static_cast<float>(i % 10) * 3.0f, 0.2f, static_cast<float>(i / 10) * 3.0f});
            spawner->itemToSpawn[static_cast<std::size_t>(i / 10)].poolPrefabs.push_back(copy);
        }
        for (int c = 0; c < 3; ++c) {
            engine::GameObject* car = e.instantiate(platform::fixtureCarTemplate(), {10.0f * static_cast<float>(c), 0.3f, -8.0f},
                                                    glm::quat(1, 0, 0, 0));
            auto* save = car->addComponent<SaveCarParam>();
            save->CarNameInPrefs = "car" + std::to_string(c) + "_";
            for (int n = 0; n < 4; ++n) {
                engine::GameObject* hinge = e.createObject("Hinge", car);
                engine::GameObject* part = e.createObject("Panel", hinge);
                part->addComponent<engine::Rigidbody>()->setKinematic(true);
                auto* slot = hinge->addComponent<InterectableObjects>();
                slot->interactCollider = part->addComponent<engine::MeshCollider>();
                slot->interactCollider->setEnabled(false);
                save->savedObjects.push_back(slot);
            }
            spawner->CarsToSpawn.push_back({"car", 20, car});
        }
        e.stepFrames(2);
        // Met for the first time, the cars hid their parts: they lie beside them instead.
        for (SpawnCarPrefab& record : spawner->CarsToSpawn)
            for (InterectableObjects* slot : record.spawnedPrefab->getComponent<SaveCarParam>()->savedObjects)
                slot->interactCollider->gameObject().setActive(true);
        for (const SpawnItemsPrefab& row : spawner->itemToSpawn)
            for (engine::GameObject* copy : row.poolPrefabs) copy->setActive(true);
    }
};

// Every row of a settings file, to be written again as they are.
using Row = std::tuple<std::string, sqlite3_int64, std::string, double, int>;
std::vector<Row> rowsOf(const std::string& path) {
    std::vector<Row> rows;
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings", -1, &q, nullptr);
    while (sqlite3_step(q) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q, 2));
        rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), sqlite3_column_int64(q, 1),
                          text ? text : "", sqlite3_column_double(q, 2), sqlite3_column_type(q, 2));
    }
    sqlite3_finalize(q);
    sqlite3_close(db);
    return rows;
}

// The same rows in one transaction of a plain SQLite file beside it, set up as the store's file.
class BareStore {
public:
    explicit BareStore(const std::string& path) {
        sqlite3_open(path.c_str(), &db_);
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                          "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
    }
    ~BareStore() { sqlite3_close(db_); }
    bool write(const std::vector<Row>& rows) {
        sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* up = nullptr;
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)", -1, &up, nullptr);
        bool ok = true;
        for (const auto& [key, type, text, number, kind] : rows) {
            sqlite3_bind_text(up, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(up, 2, type);
            if (kind == SQLITE_TEXT) sqlite3_bind_text(up, 3, text.c_str(), -1, SQLITE_TRANSIENT);
            else sqlite3_bind_double(up, 3, number);
            ok = ok && sqlite3_step(up) == SQLITE_DONE;
            sqlite3_reset(up);
        }
        sqlite3_finalize(up);
        return sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    }

private:
    sqlite3* db_ = nullptr;
};

// Reported time: the world save. Counters: the bare transaction and the ratio of the two, from
// the same iterations, so both see the same disk and the same moment.
void BM_WorldSaveAgainstABareTransaction(benchmark::State& state) {
    BenchDir dir;
    engine::Log::setStderrEnabled(false);
    engine::Application::setDataPath(dir.path);
    engine::SettingsStore::resetShared();
    WorldScene scene;
    scene.saver->SaveItems();
    const std::vector<Row> rows = rowsOf(dir.path + "/settings.db");
    BareStore bare(dir.path + "/bare.db");
    double worldSeconds = 0.0, bareSeconds = 0.0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        scene.saver->SaveItems();
        engine::Log::flush(); // its log lines, which the game writes out at the end of the frame
        const auto t1 = Clock::now();
        if (!bare.write(rows)) state.SkipWithError("bare write failed");
        const auto t2 = Clock::now();
        const double world = std::chrono::duration<double>(t1 - t0).count();
        worldSeconds += world;
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(world);
    }
    state.counters["rows"] = static_cast<double>(rows.size());
    state.counters["bare_us"] = benchmark::Counter(bareSeconds * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = bareSeconds > 0.0 ? worldSeconds / bareSeconds : 0.0;
    engine::SettingsStore::resetShared();
}
BENCHMARK(BM_WorldSaveAgainstABareTransaction)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
