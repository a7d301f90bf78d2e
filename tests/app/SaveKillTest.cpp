// The world save against a process that is killed (SIGKILL) at random moments, many of them in
// the middle of a save. Eight data folders each see 25 runs of the real game, headless: the run
// continues the saved world, drives the first car down the road and saves the world again and
// again in bursts (every third burst begins by getting out of the car), until it is killed,
// three times in four a moment after a burst of saves began. Before every run the
// folder's stores are read back: the world in them must be one whole save, the last finished one
// or the one that was being written, never a mix of two; the achievement and the odometer must
// never go back. The run itself then reports what it restored, which must be that same world.
//
// Every save is stamped so that a mix shows: just before save n the odometer is set to n, the
// water level to a value of n, every nearby loose item turned to a heading of n and every car's
// tank filled to a level of n.
#include "app/GameRuntime.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "game/flow/GameModeManager.h"
#include "game/persistence/SaveCarParam.h"
#include "game/persistence/SaveItemManager.h"
#include "game/survival/EatManager.h"
#include "game/world/SpawnItemsManager.h"
#include "platform/hud_kit/Odometer.h"
#include "platform/secure_prefs/SecurePrefs.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <map>
#include <optional>
#include <poll.h>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kChains = 8;
constexpr int kRunsPerChain = 25;
constexpr const char* kAchievement = "Achievement_1_j_car";
constexpr int kBurst = 16; // saves in a row after every 40 frames of driving

// The stamps of save n.
float waterOf(int n) { return 40.0f + static_cast<float>(n % 50); }
float headingOf(int n) { return static_cast<float>((n * 7) % 360); }
float fuelOf(int n) { return 1.0f + static_cast<float>(n % 40); }

// ---- The run in the child process -----------------------------------------------------------

void say(int fd, const std::string& line) {
    const std::string text = line + "\n";
    // One write per line: the parent reads whole lines even when the child dies right after.
    ssize_t ignored = ::write(fd, text.data(), text.size());
    (void)ignored;
}

void stamp(int n) {
    GameModeManager::instance->odometr->rawValue = static_cast<float>(n);
    EatManager::instance->currentDehydration = waterOf(n);
    SpawnItemsManager* spawner = SpawnItemsManager::instance;
    const glm::vec3 player = GameModeManager::instance->player->transform().position();
    for (SpawnItemsPrefab& row : spawner->itemToSpawn)
        for (engine::GameObject* copy : row.poolPrefabs)
            // A margin: getting out of the car moves the player before the save measures.
            if (copy->activeSelf() && glm::distance(copy->transform().position(), player) < spawner->radius + 10.0f)
                copy->transform().setEulerAngles({0.0f, headingOf(n), 0.0f});
    for (SpawnCarPrefab& record : spawner->CarsToSpawn)
        if (record.spawnedPrefab)
            if (auto* car = record.spawnedPrefab->getComponent<platform::VehicleController>()) car->fuelLevel = fuelOf(n);
}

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
    GameModeManager* gm = GameModeManager::instance;
    SpawnItemsManager* spawner = SpawnItemsManager::instance;
    if (!gm || !spawner || !SaveItemManager::instance || !EatManager::instance) _exit(4);

    int items = 0;
    for (SpawnItemsPrefab& row : spawner->itemToSpawn)
        for (engine::GameObject* copy : row.poolPrefabs) items += copy->activeSelf();
    const float odometer = gm->odometr->rawValue;
    say(fd, fmt::format("restored {} {} {}", odometer, EatManager::instance->currentDehydration, items));
    for (std::size_t k = 0; k < spawner->CarsToSpawn.size(); ++k)
        if (engine::GameObject* c = spawner->CarsToSpawn[k].spawnedPrefab)
            if (auto* save = c->getComponent<SaveCarParam>()) say(fd, fmt::format("car {} {}", k, save->CarNameInPrefs));

    int n = static_cast<int>(std::floor(odometer));
    engine::GameObject* first = spawner->CarsToSpawn.empty() ? nullptr : spawner->CarsToSpawn[0].spawnedPrefab;
    platform::VehicleController* car = first && first->activeInHierarchy() ? first->getComponent<platform::VehicleController>() : nullptr;
    auto seat = [&] {
        if (!car) return;
        gm->SeatCar(car);
        // Carried down the lane at 25 m/s: the run is about saving, not driving.
        if (auto* body = car->gameObject().getComponent<engine::Rigidbody>()) body->setKinematic(true);
    };
    seat();
    for (int round = 1;; ++round) {
        for (int f = 0; f < 40; ++f) {
            engine::Transform& moved = car ? car->transform() : gm->player->transform();
            glm::vec3 p = moved.position();
            moved.setPosition({p.x + 25.0f / 60.0f, p.y, p.z});
            e.step();
        }
        if (platform::SecurePrefs::shared().hasKey(kAchievement)) say(fd, "achieved");
        // A burst of saves back to back, so that a kill a moment after the first lands in one;
        // every third burst begins by getting out of the car.
        const bool getOut = car && round % 3 == 0;
        for (int b = 0; b < kBurst; ++b) {
            stamp(++n);
            say(fd, fmt::format("saving {}", n));
            if (getOut && b == 0) gm->ExitCar(); // getting out saves the world
            else SaveItemManager::instance->SaveItems();
            say(fd, fmt::format("saved {}", n));
        }
        if (getOut) {
            e.step();
            seat();
        }
    }
}

// ---- What the parent reads back -------------------------------------------------------------

struct Row {
    int type = 0; // as the store writes it: 0 integer, 1 float, 2 string
    double number = 0.0;
    std::string text;
};

std::map<std::string, Row> readStore(const std::string& path, std::string& error) {
    std::map<std::string, Row> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        error = "cannot open " + path;
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            Row r;
            r.type = sqlite3_column_int(st, 1);
            r.number = sqlite3_column_double(st, 2);
            if (const unsigned char* t = sqlite3_column_text(st, 2)) r.text = reinterpret_cast<const char*>(t);
            rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = r;
        }
    } else {
        error = std::string("cannot read the settings: ") + sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

std::vector<float> numbers(const std::string& text, char sep) {
    std::vector<float> out;
    std::stringstream in(text);
    std::string piece;
    while (std::getline(in, piece, sep)) out.push_back(std::strtof(piece.c_str(), nullptr));
    return out;
}

bool near(double a, double b, double tolerance = 0.01) { return std::abs(a - b) <= tolerance; }
// Headings compared round the circle: 359.99 is near 0.
bool nearAngle(double a, double b) {
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360.0 - d) <= 0.05;
}

// What one folder's chain of runs knows about its stores.
struct Chain {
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
    std::map<std::string, Row> rows = readStore(c.dir + "/settings.db", error);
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
    if (!near(rows["currentDehydration"].number, waterOf(n))) c.fail(fmt::format("the water level is not that of save {}", n));
    for (const auto& [key, row] : rows) {
        if (key.rfind("itemID_", 0) == 0) {
            const auto halves = row.text.find('#');
            const std::vector<float> rot = numbers(halves == std::string::npos ? "" : row.text.substr(halves + 1), '|');
            if (rot.size() != 3 || !nearAngle(rot[1], headingOf(n))) c.fail(key + " = " + row.text + " is not an item of save " + std::to_string(n));
        }
        if (key.rfind("Car", 0) == 0 && key.size() > 3 && std::isdigit(static_cast<unsigned char>(key[3]))) {
            const int k = std::atoi(key.c_str() + 3);
            auto name = c.carNames.find(k);
            if (name == c.carNames.end()) continue;
            auto fuel = rows.find(name->second + "_fuel");
            if (fuel == rows.end() || !near(fuel->second.number, fuelOf(n)))
                c.fail(key + " is stored without the fuel of save " + std::to_string(n));
        }
    }
    (n == c.committed ? c.oldWorld : c.newWorld) += 1;
    c.committed = n;
    c.pending.reset();
    return n;
}

// One run: start the game over the folder, let it play, kill it at a moment drawn from rng.
void runOnce(Chain& c, std::mt19937& rng) {
    const std::optional<int> stored = checkStores(c);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        runGame(c.dir, 1 + static_cast<std::uint64_t>(c.runs), fds[1]);
    }
    close(fds[1]);
    ++c.runs;

    // Three runs in four are killed a little after a save starts, the others at any moment.
    const bool inSave = rng() % 4 != 0;
    const int saveToHit = 1 + static_cast<int>(rng() % 4);
    const auto killAfter = std::chrono::milliseconds(150 + rng() % 1200);
    const auto delayInSave = std::chrono::microseconds(rng() % 1500);
    const auto started = std::chrono::steady_clock::now();

    std::string buffer;
    int savesStarted = 0;
    bool killed = false;
    auto handle = [&](const std::string& line) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word == "restored") {
            float odometer = 0, water = 0;
            int items = 0;
            in >> odometer >> water >> items;
            if (stored && !near(odometer, *stored, 0.1)) c.fail(fmt::format("restored odometer {} for save {}", odometer, *stored));
            if (stored && !near(water, waterOf(*stored), 0.1)) c.fail(fmt::format("restored water {} for save {}", water, *stored));
        } else if (word == "car") {
            int k = 0;
            std::string name;
            in >> k >> name;
            c.carNames[k] = name;
        } else if (word == "achieved") {
            c.achieved = true;
        } else if (word == "saving") {
            int n = 0;
            in >> n;
            c.pending = n;
            ++savesStarted;
            if (inSave && !killed && savesStarted == (saveToHit - 1) * kBurst + 1) {
                std::this_thread::sleep_for(delayInSave);
                kill(pid, SIGKILL);
                killed = true;
            }
        } else if (word == "saved") {
            int n = 0;
            in >> n;
            c.committed = n;
            c.pending.reset();
            ++c.saves;
        }
    };
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        const auto now = std::chrono::steady_clock::now();
        // A run aimed at a save waits for the save however slow the machine is; the bound only
        // turns a game that never saves into a failure instead of a hang (a quiet run reaches its
        // fourth burst in about a second).
        if (inSave && !killed && now - started >= std::chrono::seconds(120)) {
            c.fail("no save began within 120 s");
            kill(pid, SIGKILL);
            killed = true;
        }
        if (!inSave && !killed && now - started >= killAfter) {
            kill(pid, SIGKILL);
            killed = true;
        }
        if (poll(&p, 1, 2) > 0) {
            char chunk[512];
            const ssize_t got = read(fds[0], chunk, sizeof chunk);
            if (got <= 0) break; // the child is gone and everything it wrote is read
            buffer.append(chunk, static_cast<std::size_t>(got));
            for (std::size_t at; (at = buffer.find('\n')) != std::string::npos;) {
                handle(buffer.substr(0, at));
                buffer.erase(0, at + 1);
            }
        }
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) c.fail(fmt::format("the game ended by itself ({})", status));
    if (savesStarted == 0) ++c.killedBeforeFirstSave;
    else if (c.pending) ++c.killedInSave;
    else ++c.killedBetweenSaves;
}

TEST(SaveKill, EveryStartAfterAKillLoadsOneWholeWorld) {
    testing_support::TempDir root;
    // Each chain runs in a process of its own; each writes its counts and failures to a file.
    std::vector<pid_t> managers;
    for (int i = 0; i < kChains; ++i) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Chain c;
            c.dir = root.file("chain" + std::to_string(i));
            std::filesystem::create_directories(c.dir);
            std::mt19937 rng(static_cast<std::mt19937::result_type>(1000 + i));
            for (int r = 0; r < kRunsPerChain; ++r) runOnce(c, rng);
            checkStores(c); // the stores the last kill left
            std::ofstream out(root.file("chain" + std::to_string(i) + ".txt"));
            out << c.runs << ' ' << c.killedInSave << ' ' << c.killedBetweenSaves << ' ' << c.killedBeforeFirstSave << ' '
                << c.saves << ' ' << c.oldWorld << ' ' << c.newWorld << '\n'
                << c.failures;
            out.flush();
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        managers.push_back(pid);
    }
    int runs = 0, inSave = 0, between = 0, beforeFirst = 0, saves = 0, oldWorld = 0, newWorld = 0;
    for (int i = 0; i < kChains; ++i) {
        int status = 0;
        waitpid(managers[static_cast<std::size_t>(i)], &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "chain " << i << " stopped early";
        std::ifstream in(root.file("chain" + std::to_string(i) + ".txt"));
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
