// The whole game against SIGKILL, many times over: each run (tests/app/KillSoakPlay) starts the
// real game headless over a data folder of a chain and plays it through the menu, the game scene
// and bursts of world saves until it is killed. Seven kills in ten fall inside a world save, a
// settings write or a new game's reset (just before one of its file operations); the others a
// moment after a start, a menu, a scene load or a first frame. Before every run the chain's
// stores are read back: one whole world (the last finished save or the one being written, never a
// mix of two), or no world after a new game; the odometer and the achievements never go back; the
// settings are the last written or the ones being written, through a new game too. The run then
// reports what it restored, which must be that world.
//
// KILL_SOAK_KILLS (default 50) kills over KILL_SOAK_CHAINS (default 2) folders; scripts/kill-soak.sh
// runs a thousand.
#include "game/persistence/StoreKeys.h"
#include "platform/secure_prefs/SecurePrefs.h"
#include "tests/app/KillSoakPlay.h"
#include "tests/app/StampedWorld.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/StoredFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace kill_soak;
using kill_test::near;
using testing_support::StoredRow;

namespace {

int envInt(const char* name, int def) {
    const char* v = std::getenv(name);
    return v && *v ? std::max(1, std::atoi(v)) : def;
}

bool isWorldKey(const std::string& key) {
    return key == StoreKeys::PlayerPos || key.rfind("itemID_", 0) == 0 || key.rfind("fuel_itemID_", 0) == 0 ||
           kill_test::isCarRecordKey(key);
}

constexpr int kNoWorld = -1; // a world state: nothing stored (a fresh folder, or a new game's reset)

// What one folder's chain of runs knows about its stores.
struct Chain {
    explicit Chain(std::string folder) : dir(std::move(folder)) { std::filesystem::create_directories(dir); }

    std::string dir;
    int world = kNoWorld;           // the last world write seen finished: save n or kNoWorld
    std::optional<int> worldPending; // one begun and not seen to finish
    int odometer = 0;               // the odometer the store holds after the last finished write
    int settings = 0;               // the last settings write seen finished (0: none)
    std::optional<int> settingsPending;
    std::set<std::string> achievements; // seen stored
    std::map<int, std::string> carNames; // car record -> the car's name in the store

    int runs = 0, inWorldSave = 0, inSettings = 0, inReset = 0, saves = 0, losses = 0, mixes = 0;
    std::map<std::string, int> elsewhere; // kills outside any write, by what the run was doing
    std::string failures;

    void fail(int& counter, const std::string& what) {
        ++counter;
        failures += fmt::format("  {} before run {}: {}\n", dir, runs + 1, what);
    }
};

// The stores hold one whole world and the settings the chain expects. Returns the world's
// number (kNoWorld for none), or nothing when they could not be read.
std::optional<int> checkStores(Chain& c) {
    if (!std::filesystem::exists(c.dir + "/settings.db")) {
        if (c.world != kNoWorld || c.settings > 0) c.fail(c.losses, "the settings store is gone");
        return kNoWorld;
    }
    std::string error;
    std::map<std::string, StoredRow> rows = testing_support::readSettingsRows(c.dir + "/settings.db", error);
    if (!error.empty()) {
        c.fail(c.losses, error);
        return std::nullopt;
    }
    platform::SecurePrefs secure(c.dir);
    for (const std::string& a : c.achievements)
        if (!secure.hasKey(a)) c.fail(c.losses, a + " is lost");

    // The settings: both sliders of one write, the finished one or the one being written.
    if (c.settings > 0 || c.settingsPending) {
        const auto volume = rows.find(StoreKeys::SoundVolume), sens = rows.find(StoreKeys::SensitivitySetting);
        std::optional<int> m;
        for (int candidate : {c.settings, c.settingsPending.value_or(-1)})
            if (candidate > 0 && volume != rows.end() && sens != rows.end() && near(volume->second.number, volumeOf(candidate), 1e-4) &&
                near(sens->second.number, sensitivityOf(candidate), 1e-4))
                m = candidate;
        if (!m) {
            if (volume == rows.end() || sens == rows.end()) c.fail(c.losses, "the settings are lost");
            else c.fail(c.mixes, fmt::format("the settings (volume {}, sensitivity {}) are neither write {} nor the one being written",
                                              volume->second.number, sens->second.number, c.settings));
        } else {
            c.settings = *m;
        }
        c.settingsPending.reset();
    }

    // The odometer never goes back, a new game's reset included.
    const auto odo = rows.find(StoreKeys::Odometr);
    const int stored = odo == rows.end() ? 0 : static_cast<int>(std::lround(odo->second.number));
    if (stored < c.odometer) c.fail(c.losses, fmt::format("the odometer went back from {} to {}", c.odometer, stored));

    const bool hasWorld = rows.count(StoreKeys::PlayerPos) > 0;
    std::optional<int> world;
    if (!hasWorld) {
        for (const auto& [key, row] : rows)
            if (isWorldKey(key)) c.fail(c.mixes, key + " is stored without a world");
        if (c.world == kNoWorld || c.worldPending == kNoWorld) world = kNoWorld;
        else c.fail(c.losses, fmt::format("world {} is lost", c.world));
    } else {
        const int n = stored;
        if (n != c.world && n != c.worldPending.value_or(-2))
            c.fail(c.mixes, fmt::format("the odometer reads {}, neither world {} nor the one being written", n, c.world));
        else world = n;
        // Two degrees of slack in the items' headings: the O key saves a frame after the stamp,
        // and a body settling on the sand turns a little in it; the next save's stamp is 7 degrees on.
        for (const std::string& problem : kill_test::stampProblems(rows, n, c.carNames, 2.0)) c.fail(c.mixes, problem);
    }
    if (world) c.world = *world;
    c.worldPending.reset();
    c.odometer = std::max(c.odometer, stored);
    return world;
}


// "continue" and "play" exclude each other in a fresh folder or a stored world: the plan aims at
// whichever of the two comes.
KillPlan aimed(KillPlan plan, std::optional<int> stored) {
    if ((plan.after == "continue" || plan.after == "play") && stored == kNoWorld) {
        plan.after = "play";
        plan.target = 1;
    } else if (plan.after == "play") {
        plan.after = "continue";
    }
    return plan;
}

// One run as the parent hears it: the child's lines checked against the chain, what the run was
// doing, and the kills from outside.
struct Run {
    Chain& c;
    const std::optional<int> stored; // the world checked before the run
    const KillPlan plan;
    testing_support::ChildProcess& child;
    std::string doing = "start-up", entry;
    int seen = 0; // lines of the plan's event
    bool firstRestore = true;

    void hear(std::istringstream& in) {
        std::string word;
        in >> word;
        if (word == "restored" && firstRestore) restored(in);
        else hearStores(word, in);
        static const std::map<std::string, std::string> phases = {
            {"up", "start-up"},       {"menu", "menu"},          {"setting", "menu"},     {"set", "menu"},
            {"continue", "scene-load"}, {"play", "scene-load"}, {"clearing", "scene-load"}, {"cleared", "scene-load"},
            {"game", "first-frames"}, {"restored", "play"},      {"saving", "play"},      {"saved", "play"}};
        if (auto phase = phases.find(word); phase != phases.end()) doing = phase->second;
        if (word == "continue" || word == "play" || word == "clearing") entry = word;
        if (!child.killed() && !plan.isWrite() && word == plan.after && ++seen == plan.target) {
            if (plan.delay.count() > 0) std::this_thread::sleep_for(plan.delay);
            child.kill();
        }
    }

    // The first restore of a run is of the world checked before it (a new game's reset starts a
    // world with the odometer kept).
    void restored(std::istringstream& in) {
        firstRestore = false;
        float odometer = 0, water = 0;
        in >> odometer >> water;
        if (stored && !near(odometer, c.odometer, 0.1)) c.fail(c.losses, fmt::format("restored odometer {} for {}", odometer, c.odometer));
        if (stored && *stored != kNoWorld && entry == "continue" && !near(water, kill_test::waterOf(*stored), 0.1))
            c.fail(c.losses, fmt::format("restored water {} for world {}", water, *stored));
    }

    // What the run says it stores: begun and finished writes, the cars' names, achievements.
    void hearStores(const std::string& word, std::istringstream& in) {
        int n = 0;
        std::string text;
        if (word == "car") {
            in >> n >> text;
            c.carNames[n] = text;
        } else if (word == "achieved") {
            in >> text;
            c.achievements.insert(text);
        } else if (word == "saving") {
            in >> n;
            c.worldPending = n;
        } else if (word == "saved") {
            in >> n;
            c.world = n;
            c.odometer = std::max(c.odometer, n);
            c.worldPending.reset();
            ++c.saves;
        } else if (word == "setting") {
            in >> n;
            c.settingsPending = n;
        } else if (word == "set") {
            in >> n;
            c.settings = n;
            c.settingsPending.reset();
        } else if (word == "clearing") {
            c.worldPending = kNoWorld;
        } else if (word == "cleared") {
            c.world = kNoWorld;
            c.worldPending.reset();
        }
    }

    // A kill waits for its event however slow the machine is; the bound only turns a game that
    // never gets there into a failure instead of a hang (a quiet run reaches its last target in a
    // few seconds).
    void watch(std::chrono::steady_clock::duration elapsed) {
        if (child.killed() || elapsed < std::chrono::seconds(300)) return;
        c.fail(c.losses, "the run never reached " + plan.after + " " + std::to_string(plan.target) + " (last: " + doing + ")");
        child.kill();
    }
};

void runOnce(Chain& c, std::mt19937& rng) {
    const std::optional<int> stored = checkStores(c);
    const KillPlan plan = aimed(drawPlan(rng), stored);
    testing_support::ChildProcess child(
        [&](int fd) -> int { playUntilKilled(c.dir, 1 + static_cast<std::uint64_t>(c.runs) * 7919u, fd, plan); });
    ASSERT_TRUE(child.started());
    ++c.runs;
    Run run{c, stored, plan, child};
    const int status = child.follow(std::chrono::milliseconds(50), [&](std::chrono::steady_clock::duration t) { run.watch(t); },
                                    [&](std::istringstream& line) { run.hear(line); });
    if (!testing_support::killedBySigkill(status))
        c.fail(c.losses, fmt::format("the game ended by itself ({}) while {}", status, run.doing));
    if (c.worldPending == kNoWorld) ++c.inReset;
    else if (c.worldPending) ++c.inWorldSave;
    else if (c.settingsPending) ++c.inSettings;
    else ++c.elsewhere[run.doing];
}

// A chain of runs over its own folder; its counts, kills elsewhere and failures on fd.
int runChain(const std::string& dir, int i, int runs, int fd) {
    Chain c(dir);
    std::mt19937 rng(static_cast<std::mt19937::result_type>(77 + i));
    for (int r = 0; r < runs; ++r) runOnce(c, rng);
    checkStores(c); // the stores the last kill left
    std::string report = fmt::format("{} {} {} {} {} {} {}\n", c.runs, c.inWorldSave, c.inSettings, c.inReset, c.saves, c.losses, c.mixes);
    for (const auto& [doing, count] : c.elsewhere) report += fmt::format("{} {}\n", doing, count);
    testing_support::sendText(fd, report + "--\n" + c.failures);
    return ::testing::Test::HasFailure() ? 1 : 0;
}

TEST(KillSoak, EveryKillLeavesOneWholeWorldAndTheSettings) {
    const int kills = envInt("KILL_SOAK_KILLS", 50);
    const int chains = std::min(kills, envInt("KILL_SOAK_CHAINS", 2));
    testing_support::TempDir root;
    const auto t0 = std::chrono::steady_clock::now();
    // Each chain runs in a process of its own.
    const std::vector<testing_support::ChildReport> reports = testing_support::runInChildren(chains, [&](int i, int fd) {
        return runChain(root.file("chain" + std::to_string(i)), i, kills / chains + (i < kills % chains ? 1 : 0), fd);
    });
    int total[7] = {};
    std::map<std::string, int> elsewhere;
    std::string failures;
    for (std::size_t i = 0; i < reports.size(); ++i) {
        EXPECT_TRUE(reports[i].exitedWithZero) << "chain " << i << " stopped early";
        std::istringstream in(reports[i].text);
        for (int& x : total) {
            int v = 0;
            in >> v;
            x += v;
        }
        for (std::string doing; in >> doing && doing != "--";) {
            int count = 0;
            in >> count;
            elsewhere[doing] += count;
        }
        failures += std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::string others;
    for (const auto& [doing, count] : elsewhere) others += fmt::format(" {} {},", doing, count);
    std::printf("kill soak: %d kills in %.0f s over %d folders; %d inside a world save, %d inside a settings write, "
                "%d inside a new game's reset; elsewhere:%s; %d world saves finished; %d losses, %d mixes\n",
                total[0], seconds, chains, total[1], total[2], total[3], others.c_str(), total[4], total[5], total[6]);
    EXPECT_EQ(failures.find_first_not_of(" \n"), std::string::npos) << failures;
    EXPECT_EQ(total[0], kills);
    EXPECT_GT(total[1] + total[2] + total[3], kills / 4) << "too few kills landed in a write to show anything";
}

} // namespace
