// The whole game against SIGKILL, many times over: each run starts the real game headless over a
// data folder of a chain, goes through the menu (a settings change, then Continue, Play or New
// game: the buttons tapped, New game's clicked), the game scene's first frames and restore, a
// drive with bursts of world saves (called, by the O key, by getting out of the car, by going
// back to the menu) and round again, until it is killed. Seven kills in ten fall inside a world
// save, a settings write or a new game's reset (just before one of its file operations); the
// others a moment after a start, a menu, a scene load or a first frame. Before every run the chain's stores are read back: one whole world (the last
// finished save or the one being written, never a mix of two), or no world after a new game; the
// odometer and the achievements never go back; the settings are the last written or the ones
// being written, through a new game too. The run then reports what it restored, which must be
// that world.
//
// Every write is stamped so that a mix shows: before world save n the odometer is set to n, the
// water level to a value of n, every nearby loose item turned to a heading of n and every car's
// tank filled to a level of n; settings write m sets the volume and the sensitivity to values of m.
//
// KILL_SOAK_KILLS (default 50) kills over KILL_SOAK_CHAINS (default 2) folders; scripts/kill-soak.sh
// runs a thousand.
#include "app/GameRuntime.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/achievements/AchievementSystem.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/GameSettings.h"
#include "game/persistence/SaveCarParam.h"
#include "game/persistence/SaveItemManager.h"
#include "game/persistence/StoreKeys.h"
#include "game/survival/EatManager.h"
#include "game/world/SpawnItemsManager.h"
#include "platform/hud_kit/Odometer.h"
#include "platform/secure_prefs/SecurePrefs.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/app/KillingVfs.h"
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
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kBurst = 12;          // world saves back to back after each stretch of driving
constexpr int kRoundsPerVisit = 4;  // stretches of driving before going back to the menu
constexpr int kTouchFinger = 7;

int envInt(const char* name, int def) {
    const char* v = std::getenv(name);
    return v && *v ? std::max(1, std::atoi(v)) : def;
}

// The stamps of world save n and settings write m.
float waterOf(int n) { return 40.0f + static_cast<float>(n % 50); }
float headingOf(int n) { return static_cast<float>((n * 7) % 360); }
float fuelOf(int n) { return 1.0f + static_cast<float>(n % 40); }
float volumeOf(int m) { return 0.05f + 0.01f * static_cast<float>(m % 90); }
float sensitivityOf(int m) { return 1.0f + static_cast<float>(m % 19); }

// ---- The run in the child process -----------------------------------------------------------

// When a run is killed. A write (kind "world", "settings" or "reset") is hit from inside the
// child, by the counting VFS: the SIGKILL comes just before one of the write's file operations,
// the one a fraction of the way through as many as the last write made the same way, so it lands
// inside the write whatever the machine's speed (the parent reads the pipe too late for writes
// this short). Other kills come from the parent, a random delay after the target-th line of an
// event.
struct KillPlan {
    std::string after; // a write's kind, or an event line
    int target = 2;
    double fraction = 0.0;            // of the write's file operations
    std::chrono::microseconds delay{0}; // after the event
    bool isWrite() const { return after == "world" || after == "settings" || after == "reset"; }
};

KillPlan drawPlan(std::mt19937& rng) {
    KillPlan p;
    const unsigned roll = rng() % 10;
    if (roll < 7) {
        // Seven kills in ten inside a write: world saves most, then settings writes and resets.
        p.after = roll < 4 ? "world" : roll < 6 ? "settings" : "reset";
        p.target = 2 + static_cast<int>(rng() % (p.after == "world" ? 4 * kBurst : 2));
        p.fraction = std::uniform_real_distribution<double>(0.0, 1.0)(rng);
    } else {
        static const char* events[] = {"up", "menu", "continue", "play", "game", "restored"};
        p.after = events[rng() % std::size(events)];
        // A run starts once, and plays a new world at most once before it is saved.
        const bool once = p.after == std::string("up") || p.after == std::string("play");
        p.target = once ? 1 : 1 + static_cast<int>(rng() % 2);
        p.delay = std::chrono::microseconds(rng() % 40000);
    }
    return p;
}

class Play {
public:
    Play(const std::string& dir, std::uint64_t seed, int fd, KillPlan plan)
        : fd_(fd), random_(static_cast<unsigned>(seed)), plan_(std::move(plan)) {
        engine::Log::setStderrEnabled(false);
        testing_support::installKillingVfs();
        say("up");
        app::RuntimeOptions o;
        o.dataDir = dir;
        o.buildSettingsPath = dir + "/none.toml";
        o.seed = seed;
        game_.emplace(o, nullptr);
    }

    [[noreturn]] void run() {
        engine::Engine& e = game_->engine;
        for (;;) {
            if (!e.stepUntil([&] { return e.scenes().activeBuildIndex() == 1 && settings(); }, 600)) _exit(3);
            e.stepFrames(2);
            say("menu");
            changeSettings();
            enterGame();
            drive();
        }
    }

private:
    void say(const std::string& line) {
        const std::string text = line + "\n";
        // One write per line: the parent reads whole lines even when the child dies right after.
        ssize_t ignored = ::write(fd_, text.data(), text.size());
        (void)ignored;
    }

    GameSettings* settings() {
        std::vector<GameSettings*> all = game_->engine.findObjectsOfType<GameSettings>();
        return all.empty() ? nullptr : all.front();
    }

    // A tap on a button of the menu, as a finger does it.
    bool tap(const char* name) {
        engine::GameObject* o = game_->engine.find(name);
        auto* rect = o && o->activeInHierarchy() ? o->getComponent<engine::RectTransform>() : nullptr;
        if (!rect) return false;
        const glm::vec2 at = rect->screenRect().center();
        game_->input.touchDown(kTouchFinger, at);
        game_->engine.step();
        game_->input.touchUp(kTouchFinger, at);
        game_->engine.step();
        return true;
    }

    // The sensitivity slider set quietly, then the volume slider moved: the menu writes both in
    // one settings save.
    void changeSettings() {
        GameSettings* s = settings();
        const int m = ++settingsStamp_;
        s->sensitivitySlider->setValueWithoutNotify(sensitivityOf(m));
        write("settings", "slider", fmt::format("setting {}", m), fmt::format("set {}", m), [&] { s->soundSlider->setValue(volumeOf(m)); });
    }

    void enterGame() {
        engine::Engine& e = game_->engine;
        const bool canContinue = e.find("ContinueButton") && e.find("ContinueButton")->activeInHierarchy();
        if (canContinue && random_() % 4 == 0) {
            // The button's click: the new game's reset, then the scene load (next frame).
            write("reset", "button", "clearing", "cleared", [&] { e.find("NewGame")->getComponent<engine::Button>()->onClick.invoke(); });
        } else {
            say(canContinue ? "continue" : "play");
            if (!tap(canContinue ? "ContinueButton" : "PlayButton")) _exit(5);
        }
        if (!e.stepUntil([&] { return e.scenes().activeBuildIndex() == 2 && GameModeManager::instance && SpawnItemsManager::instance; }, 600))
            _exit(6);
        say("game");
        e.stepFrames(3); // the items, then the cars, then their parts
        GameModeManager* gm = GameModeManager::instance;
        SpawnItemsManager* spawner = SpawnItemsManager::instance;
        if (!gm || !spawner || !SaveItemManager::instance || !EatManager::instance) _exit(4);
        int items = 0;
        for (SpawnItemsPrefab& row : spawner->itemToSpawn)
            for (engine::GameObject* copy : row.poolPrefabs) items += copy->activeSelf();
        say(fmt::format("restored {} {} {}", gm->odometr->rawValue, EatManager::instance->currentDehydration, items));
        for (std::size_t k = 0; k < spawner->CarsToSpawn.size(); ++k)
            if (engine::GameObject* c = spawner->CarsToSpawn[k].spawnedPrefab)
                if (auto* save = c->getComponent<SaveCarParam>()) say(fmt::format("car {} {}", k, save->CarNameInPrefs));
        worldStamp_ = std::max(worldStamp_, static_cast<int>(std::floor(gm->odometr->rawValue)));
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

    void seat(platform::VehicleController* car) {
        if (!car) return;
        GameModeManager::instance->SeatCar(car);
        // Carried down the lane at 25 m/s: the run is about saving, not driving.
        if (auto* body = car->gameObject().getComponent<engine::Rigidbody>()) body->setKinematic(true);
        for (const AchievementSystem::Achievement& a : AchievementSystem::instance->Achievemnts)
            if (platform::SecurePrefs::shared().hasKey(StoreKeys::achievement(a.nameAchievement)))
                say("achieved " + StoreKeys::achievement(a.nameAchievement));
    }

    void drive() {
        engine::Engine& e = game_->engine;
        GameModeManager* gm = GameModeManager::instance;
        SpawnItemsManager* spawner = SpawnItemsManager::instance;
        engine::GameObject* first = spawner->CarsToSpawn.empty() ? nullptr : spawner->CarsToSpawn[0].spawnedPrefab;
        platform::VehicleController* car =
            first && first->activeInHierarchy() ? first->getComponent<platform::VehicleController>() : nullptr;
        seat(car);
        for (int round = 1; round <= kRoundsPerVisit; ++round) {
            for (int f = 0; f < 30; ++f) {
                engine::Transform& moved = car ? car->transform() : gm->player->transform();
                glm::vec3 p = moved.position();
                moved.setPosition({p.x + 25.0f / 60.0f, p.y, p.z});
                e.step();
            }
            // Every other stretch ends with a save by the O key, in a frame of its own.
            if (round % 2 == 0) {
                const int n = ++worldStamp_;
                stamp(n);
                write("world", "key", fmt::format("saving {}", n), fmt::format("saved {}", n), [&] {
                    game_->input.keyDown(engine::KeyCode::O);
                    e.step();
                    game_->input.keyUp(engine::KeyCode::O);
                });
            }
            // A burst of saves back to back, so that a kill a moment after the first lands in
            // one; every third burst begins by getting out of the car.
            const bool getOut = car && round == 3;
            for (int b = 0; b < kBurst; ++b) {
                const int n = ++worldStamp_;
                stamp(n);
                write("world", getOut && b == 0 ? "exit" : "call", fmt::format("saving {}", n), fmt::format("saved {}", n), [&] {
                    if (getOut && b == 0) gm->ExitCar(); // getting out saves the world
                    else SaveItemManager::instance->SaveItems();
                });
            }
            if (getOut) {
                e.step();
                seat(car);
            }
        }
        // Back to the menu, as the pause panel's Menu does: the world is saved on the way.
        const int n = ++worldStamp_;
        stamp(n);
        write("world", "menu", fmt::format("saving {}", n), fmt::format("saved {}", n), [] { EatManager::instance->BackToMenuScene(); });
    }

    // A write of a kind, made in a way (`how`, whose last length times the kill): said before
    // and after, and the target of a kill from inside.
    template <class Work>
    void write(const char* kind, const char* how, const std::string& begin, const std::string& end, Work&& work) {
        const int count = ++writes_[kind];
        const bool target = plan_.after == kind && count == plan_.target;
        say(begin);
        const long before = testing_support::vfsOperations();
        if (target) {
            const long last = operations_.count(how) ? operations_[how] : 1;
            testing_support::killAtVfsOperation(before + 1 + static_cast<long>(plan_.fraction * static_cast<double>(last)));
        }
        work();
        operations_[how] = testing_support::vfsOperations() - before;
        if (target) {
            // This one made fewer operations than the last: the next write of the kind is hit.
            testing_support::killAtVfsOperation(0);
            ++plan_.target;
        }
        say(end);
    }

    int fd_;
    std::minstd_rand random_;
    KillPlan plan_;
    std::map<std::string, int> writes_;
    std::map<std::string, long> operations_;
    std::optional<app::GameRuntime> game_;
    int worldStamp_ = 0;
    int settingsStamp_ = 0;
};

// ---- What the parent reads back -------------------------------------------------------------

struct Row {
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
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            Row r;
            r.number = sqlite3_column_double(st, 1);
            if (const unsigned char* t = sqlite3_column_text(st, 1)) r.text = reinterpret_cast<const char*>(t);
            rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = r;
        }
    } else {
        error = std::string("cannot read the settings: ") + sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

bool near(double a, double b, double tolerance = 0.01) { return std::abs(a - b) <= tolerance; }
// Headings compared round the circle: 359.99 is near 0. Two degrees of slack: the O key saves a
// frame after the stamp, and a body settling on the sand turns a little in it; the next save's
// stamp is 7 degrees on.
bool nearAngle(double a, double b) {
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360.0 - d) <= 2.0;
}
double headingIn(const std::string& placement) {
    const auto half = placement.find('#');
    if (half == std::string::npos) return NAN;
    std::stringstream in(placement.substr(half + 1));
    std::string piece;
    std::vector<double> angles;
    while (std::getline(in, piece, '|')) angles.push_back(std::strtod(piece.c_str(), nullptr));
    return angles.size() == 3 ? angles[1] : NAN;
}
bool isWorldKey(const std::string& key) {
    return key == StoreKeys::PlayerPos || key.rfind("itemID_", 0) == 0 || key.rfind("fuel_itemID_", 0) == 0 ||
           (key.rfind("Car", 0) == 0 && key.size() > 3 && std::isdigit(static_cast<unsigned char>(key[3])));
}

constexpr int kNoWorld = -1; // a world state: nothing stored (a fresh folder, or a new game's reset)

// What one folder's chain of runs knows about its stores.
struct Chain {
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
    std::map<std::string, Row> rows = readStore(c.dir + "/settings.db", error);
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
        if (!rows.count(StoreKeys::CurrentDehydration) || !near(rows[StoreKeys::CurrentDehydration].number, waterOf(n)))
            c.fail(c.mixes, fmt::format("the water level is not that of world {}", n));
        for (const auto& [key, row] : rows) {
            if (key.rfind("itemID_", 0) == 0 && !nearAngle(headingIn(row.text), headingOf(n)))
                c.fail(c.mixes, key + " = " + row.text + " is not an item of world " + std::to_string(n));
            if (key.rfind("Car", 0) == 0 && isWorldKey(key)) {
                auto name = c.carNames.find(std::atoi(key.c_str() + 3));
                if (name == c.carNames.end()) continue;
                auto fuel = rows.find(StoreKeys::carFuel(name->second));
                if (fuel == rows.end() || !near(fuel->second.number, fuelOf(n)))
                    c.fail(c.mixes, key + " is stored without the fuel of world " + std::to_string(n));
            }
        }
    }
    if (world) c.world = *world;
    c.worldPending.reset();
    c.odometer = std::max(c.odometer, stored);
    return world;
}

void runOnce(Chain& c, std::mt19937& rng) {
    const std::optional<int> stored = checkStores(c);
    KillPlan plan = drawPlan(rng);
    // "continue" and "play" exclude each other in a fresh folder or a stored world: aim at
    // whichever of the two comes.
    if ((plan.after == "continue" || plan.after == "play") && stored == kNoWorld) {
        plan.after = "play";
        plan.target = 1;
    } else if (plan.after == "play") {
        plan.after = "continue";
    }
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        Play(c.dir, 1 + static_cast<std::uint64_t>(c.runs) * 7919u, fds[1], plan).run();
    }
    close(fds[1]);
    ++c.runs;
    const auto started = std::chrono::steady_clock::now();
    std::string buffer, doing = "start-up", entry;
    int seen = 0;
    bool killed = false;
    bool firstRestore = true;
    auto kill = [&] {
        if (plan.delay.count() > 0) std::this_thread::sleep_for(plan.delay);
        ::kill(pid, SIGKILL);
        killed = true;
    };
    auto handle = [&](const std::string& line) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        int n = 0;
        if (word == "restored" && firstRestore) {
            firstRestore = false;
            float odometer = 0, water = 0;
            in >> odometer >> water;
            // The first restore of a run is of the world checked before it (a new game's reset
            // starts a world with the odometer kept).
            if (stored && !near(odometer, c.odometer, 0.1)) c.fail(c.losses, fmt::format("restored odometer {} for {}", odometer, c.odometer));
            if (stored && *stored != kNoWorld && entry == "continue" && !near(water, waterOf(*stored), 0.1))
                c.fail(c.losses, fmt::format("restored water {} for world {}", water, *stored));
        } else if (word == "car") {
            std::string name;
            in >> n >> name;
            c.carNames[n] = name;
        } else if (word == "achieved") {
            std::string key;
            in >> key;
            c.achievements.insert(key);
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
        static const std::map<std::string, std::string> phases = {
            {"up", "start-up"},       {"menu", "menu"},          {"setting", "menu"},     {"set", "menu"},
            {"continue", "scene-load"}, {"play", "scene-load"}, {"clearing", "scene-load"}, {"cleared", "scene-load"},
            {"game", "first-frames"}, {"restored", "play"},      {"saving", "play"},      {"saved", "play"}};
        if (auto phase = phases.find(word); phase != phases.end()) doing = phase->second;
        if (word == "continue" || word == "play" || word == "clearing") entry = word;
        if (!killed && !plan.isWrite() && word == plan.after && ++seen == plan.target) kill();
    };
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        // A kill waits for its event however slow the machine is; the bound only turns a game that
        // never gets there into a failure instead of a hang (a quiet run reaches its last target
        // in a few seconds).
        if (!killed && std::chrono::steady_clock::now() - started >= std::chrono::seconds(300)) {
            c.fail(c.losses, "the run never reached " + plan.after + " " + std::to_string(plan.target) + " (last: " + doing + ")");
            ::kill(pid, SIGKILL);
            killed = true;
        }
        if (poll(&p, 1, 50) > 0) {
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
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
        c.fail(c.losses, fmt::format("the game ended by itself ({}) while {}", status, doing));
    if (c.worldPending == kNoWorld) ++c.inReset;
    else if (c.worldPending) ++c.inWorldSave;
    else if (c.settingsPending) ++c.inSettings;
    else ++c.elsewhere[doing];
}

TEST(KillSoak, EveryKillLeavesOneWholeWorldAndTheSettings) {
    const int kills = envInt("KILL_SOAK_KILLS", 50);
    const int chains = std::min(kills, envInt("KILL_SOAK_CHAINS", 2));
    testing_support::TempDir root;
    const auto t0 = std::chrono::steady_clock::now();
    // Each chain runs in a process of its own and writes its counts and failures to a file.
    std::vector<pid_t> managers;
    for (int i = 0; i < chains; ++i) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Chain c;
            c.dir = root.file("chain" + std::to_string(i));
            std::filesystem::create_directories(c.dir);
            std::mt19937 rng(static_cast<std::mt19937::result_type>(77 + i));
            const int runs = kills / chains + (i < kills % chains ? 1 : 0);
            for (int r = 0; r < runs; ++r) runOnce(c, rng);
            checkStores(c); // the stores the last kill left
            std::ofstream out(root.file("chain" + std::to_string(i) + ".txt"));
            out << c.runs << ' ' << c.inWorldSave << ' ' << c.inSettings << ' ' << c.inReset << ' ' << c.saves << ' '
                << c.losses << ' ' << c.mixes << '\n';
            for (const auto& [doing, count] : c.elsewhere) out << doing << ' ' << count << '\n';
            out << "--\n" << c.failures;
            out.flush();
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        managers.push_back(pid);
    }
    int total[7] = {};
    std::map<std::string, int> elsewhere;
    std::string failures;
    for (int i = 0; i < chains; ++i) {
        int status = 0;
        waitpid(managers[static_cast<std::size_t>(i)], &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "chain " << i << " stopped early";
        std::ifstream in(root.file("chain" + std::to_string(i) + ".txt"));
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
