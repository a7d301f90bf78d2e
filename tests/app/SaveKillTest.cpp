// The world save against a process that is killed (SIGKILL) at random moments, many of them in
// the middle of a save. Eight data folders each see 25 runs of the real game, headless: the run
// continues the saved world, drives the first car down the road and saves the world again and
// again in bursts (every third burst begins by getting out of the car), until it is killed,
// three times in four a moment after a burst of saves began. Before every run the
// folder's stores are read back: the world in them must be one whole save, the last finished one
// or the one that was being written, never a mix of two; the achievement and the odometer must
// never go back. The run itself then reports what it restored, which must be that same world.
// Every save is stamped so that a mix shows (tests/app/StampedWorld).
#include "app/GameRuntime.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/flow/GameModeManager.h"
#include "game/persistence/SaveItemManager.h"
#include "game/world/SpawnItemsManager.h"
#include "platform/hud_kit/Odometer.h"
#include "platform/secure_prefs/SecurePrefs.h"
#include "tests/app/StampedWorld.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/StoredFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace kill_test;
using testing_support::sendLine;

namespace {

constexpr int kChains = 8;
constexpr int kRunsPerChain = 25;
constexpr const char* kAchievement = "Achievement_1_j_car";
constexpr int kBurst = 16; // saves in a row after every 40 frames of driving

// ---- The run in the child process -----------------------------------------------------------

[[noreturn]] void runGame(const std::string& dir, std::uint64_t seed, int fd) {
    engine::Log::setStderrEnabled(false);
    app::RuntimeOptions o;
    o.dataDir = dir;
    o.buildSettingsPath = dir + "/none.toml";
    o.seed = seed;
    app::GameRuntime game(o, nullptr);
    engine::Engine& e = game.engine;
    if (!e.stepUntil([&] { return e.scenes().activeBuildIndex() == 1; }, 300)) _exit(3);
    e.stepFrames(2);
    // Continue when the menu offers it, as a player would; a new world otherwise.
    if (engine::GameObject* next = e.find("ContinueButton")) next->getComponent<engine::Button>()->onClick.invoke();
    else e.scenes().loadScene(2);
    e.stepUntil([&] { return GameModeManager::instance && SpawnItemsManager::instance; }, 60);
    e.stepFrames(3); // the items, then the cars, then their parts
    sayRestored(fd);

    GameModeManager* gm = GameModeManager::instance;
    int n = static_cast<int>(std::floor(gm->odometr->rawValue));
    platform::VehicleController* car = firstCar();
    seatCarried(car);
    for (int round = 1;; ++round) {
        carryDownTheLane(e, car, 40);
        if (platform::SecurePrefs::shared().hasKey(kAchievement)) sendLine(fd, "achieved");
        // A burst of saves back to back, so that a kill a moment after the first lands in one;
        // every third burst begins by getting out of the car.
        const bool getOut = car && round % 3 == 0;
        for (int b = 0; b < kBurst; ++b) {
            stampWorld(++n);
            sendLine(fd, fmt::format("saving {}", n));
            if (getOut && b == 0) gm->ExitCar(); // getting out saves the world
            else SaveItemManager::instance->SaveItems();
            sendLine(fd, fmt::format("saved {}", n));
        }
        if (getOut) {
            e.step();
            seatCarried(car);
        }
    }
}

// ---- What the parent reads back -------------------------------------------------------------

// What one folder's chain of runs knows about its stores.
struct Chain {
    explicit Chain(std::string folder) : dir(std::move(folder)) { std::filesystem::create_directories(dir); }

    std::string dir;
    int committed = -1;             // the last save the parent saw finish (-1: none yet)
    std::optional<int> pending;     // a save that was started and not seen to finish
    bool achieved = false;          // the achievement was seen stored
    std::map<int, std::string> carNames; // record index -> the car's name in the store

    int runs = 0, killedInSave = 0, killedBetweenSaves = 0, killedBeforeFirstSave = 0;
    int saves = 0, oldWorld = 0, newWorld = 0;
    std::string failures;

    void fail(const std::string& what) { failures += fmt::format("  {} run {}: {}\n", dir, runs, what); }
};

// The stores hold one whole world, and the one the chain expects. Returns its save number.
std::optional<int> checkStores(Chain& c) {
    std::string error;
    if (c.committed < 0 && !c.pending && !std::filesystem::exists(c.dir + "/settings.db")) return std::nullopt;
    std::map<std::string, testing_support::StoredRow> rows = testing_support::readSettingsRows(c.dir + "/settings.db", error);
    if (!error.empty()) {
        c.fail(error);
        return std::nullopt;
    }
    if (c.achieved && !platform::SecurePrefs(c.dir).hasKey(kAchievement)) c.fail("the achievement is lost");
    if (c.committed < 0 && !c.pending) {
        if (rows.count("PlayerPos")) c.fail("a world is stored before any save");
        return std::nullopt;
    }
    if (!rows.count("PlayerPos") || !rows.count("odometr")) {
        c.fail("no whole world: PlayerPos or odometr is missing");
        return std::nullopt;
    }
    const int n = static_cast<int>(std::lround(rows["odometr"].number));
    if (n != c.committed && !(c.pending && n == *c.pending))
        c.fail(fmt::format("the odometer reads {}, neither the finished save {} nor the one being written", n,
                           c.committed));
    if (n < c.committed) c.fail(fmt::format("the odometer went back from {} to {}", c.committed, n));
    // The items' headings read back as they were stamped, to a twentieth of a degree.
    for (const std::string& problem : stampProblems(rows, n, c.carNames, 0.05)) c.fail(problem);
    (n == c.committed ? c.oldWorld : c.newWorld) += 1;
    c.committed = n;
    c.pending.reset();
    return n;
}

// When a run is killed: three runs in four a little after a save of a burst starts, the others
// at any moment.
struct KillPlan {
    bool inSave = false;
    int saveToHit = 1; // the burst whose first save is hit
    std::chrono::milliseconds killAfter{0};
    std::chrono::microseconds delayInSave{0};
};

KillPlan drawPlan(std::mt19937& rng) {
    KillPlan p;
    p.inSave = rng() % 4 != 0;
    p.saveToHit = 1 + static_cast<int>(rng() % 4);
    p.killAfter = std::chrono::milliseconds(150 + rng() % 1200);
    p.delayInSave = std::chrono::microseconds(rng() % 1500);
    return p;
}

// The run's first report: what it restored, which must be the world checked before it.
void checkRestored(Chain& c, std::optional<int> stored, std::istringstream& in) {
    float odometer = 0, water = 0;
    in >> odometer >> water;
    if (stored && !near(odometer, *stored, 0.1)) c.fail(fmt::format("restored odometer {} for save {}", odometer, *stored));
    if (stored && !near(water, waterOf(*stored), 0.1)) c.fail(fmt::format("restored water {} for save {}", water, *stored));
}

// One run: start the game over the folder, let it play, kill it at a moment drawn from rng.
void runOnce(Chain& c, std::mt19937& rng) {
    const std::optional<int> stored = checkStores(c);
    testing_support::ChildProcess child([&](int fd) -> int { runGame(c.dir, 1 + static_cast<std::uint64_t>(c.runs), fd); });
    ASSERT_TRUE(child.started());
    ++c.runs;
    const KillPlan plan = drawPlan(rng);
    int savesStarted = 0;
    auto hear = [&](std::istringstream& in) {
        std::string word;
        in >> word;
        int n = 0;
        if (word == "restored") {
            checkRestored(c, stored, in);
        } else if (word == "car") {
            std::string name;
            in >> n >> name;
            c.carNames[n] = name;
        } else if (word == "achieved") {
            c.achieved = true;
        } else if (word == "saving") {
            in >> n;
            c.pending = n;
            ++savesStarted;
            if (plan.inSave && !child.killed() && savesStarted == (plan.saveToHit - 1) * kBurst + 1) {
                std::this_thread::sleep_for(plan.delayInSave);
                child.kill();
            }
        } else if (word == "saved") {
            in >> n;
            c.committed = n;
            c.pending.reset();
            ++c.saves;
        }
    };
    // The kills by time: a run not aimed at a save, and a run that never gets to one.
    auto watch = [&](std::chrono::steady_clock::duration elapsed) {
        // A run aimed at a save waits for the save however slow the machine is; the bound only
        // turns a game that never saves into a failure instead of a hang (a quiet run reaches its
        // fourth burst in about a second).
        if (plan.inSave && !child.killed() && elapsed >= std::chrono::seconds(120)) {
            c.fail("no save began within 120 s");
            child.kill();
        }
        if (!plan.inSave && !child.killed() && elapsed >= plan.killAfter) child.kill();
    };
    const int status = child.follow(std::chrono::milliseconds(2), watch, hear);
    if (!testing_support::killedBySigkill(status)) c.fail(fmt::format("the game ended by itself ({})", status));
    if (savesStarted == 0) ++c.killedBeforeFirstSave;
    else if (c.pending) ++c.killedInSave;
    else ++c.killedBetweenSaves;
}

// A chain of runs over its own folder; its counts and failures on fd.
int runChain(const std::string& dir, int i, int fd) {
    Chain c(dir);
    std::mt19937 rng(static_cast<std::mt19937::result_type>(1000 + i));
    for (int r = 0; r < kRunsPerChain; ++r) runOnce(c, rng);
    checkStores(c); // the stores the last kill left
    testing_support::sendText(fd, fmt::format("{} {} {} {} {} {} {}\n{}", c.runs, c.killedInSave, c.killedBetweenSaves,
                                              c.killedBeforeFirstSave, c.saves, c.oldWorld, c.newWorld, c.failures));
    return ::testing::Test::HasFailure() ? 1 : 0;
}

TEST(SaveKill, EveryStartAfterAKillLoadsOneWholeWorld) {
    testing_support::TempDir root;
    // Each chain runs in a process of its own.
    const std::vector<testing_support::ChildReport> chains = testing_support::runInChildren(
        kChains, [&](int i, int fd) { return runChain(root.file("chain" + std::to_string(i)), i, fd); });
    int runs = 0, inSave = 0, between = 0, beforeFirst = 0, saves = 0, oldWorld = 0, newWorld = 0;
    for (std::size_t i = 0; i < chains.size(); ++i) {
        EXPECT_TRUE(chains[i].exitedWithZero) << "chain " << i << " stopped early";
        std::istringstream in(chains[i].text);
        int v[7] = {};
        for (int& x : v) in >> x;
        runs += v[0], inSave += v[1], between += v[2], beforeFirst += v[3], saves += v[4], oldWorld += v[5], newWorld += v[6];
        std::string failures((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(failures.find_first_not_of(" \n"), std::string::npos) << failures;
    }
    std::printf("kill test: %d runs killed, %d during a save, %d between saves, %d before the first save; "
                "%d saves finished; after a kill the stores held the finished save %d times and the one being "
                "written %d times\n",
                runs, inSave, between, beforeFirst, saves, oldWorld, newWorld);
    EXPECT_EQ(runs, kChains * kRunsPerChain);
    EXPECT_GT(inSave, runs / 4) << "too few kills landed in a save to show anything";
}

} // namespace
