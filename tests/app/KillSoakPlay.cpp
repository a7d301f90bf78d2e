#include "tests/app/KillSoakPlay.h"

#include "app/GameRuntime.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/achievements/AchievementSystem.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/GameSettings.h"
#include "game/persistence/SaveItemManager.h"
#include "game/persistence/StoreKeys.h"
#include "game/survival/EatManager.h"
#include "game/world/SpawnItemsManager.h"
#include "platform/hud_kit/Odometer.h"
#include "platform/secure_prefs/SecurePrefs.h"
#include "tests/app/KillingVfs.h"
#include "tests/app/StampedWorld.h"
#include "tests/support/ChildProcess.h"

#include <cmath>
#include <fmt/format.h>
#include <map>
#include <optional>
#include <unistd.h>
#include <vector>

namespace kill_soak {
namespace {

constexpr int kBurst = 12;          // world saves back to back after each stretch of driving
constexpr int kRoundsPerVisit = 4;  // stretches of driving before going back to the menu
constexpr int kTouchFinger = 7;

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
    void say(const std::string& line) { testing_support::sendLine(fd_, line); }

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
        kill_test::sayRestored(fd_);
        worldStamp_ = std::max(worldStamp_, static_cast<int>(std::floor(GameModeManager::instance->odometr->rawValue)));
    }

    void seat(platform::VehicleController* car) {
        if (!car) return;
        kill_test::seatCarried(car);
        for (const AchievementSystem::Achievement& a : AchievementSystem::instance->Achievemnts)
            if (platform::SecurePrefs::shared().hasKey(StoreKeys::achievement(a.nameAchievement)))
                say("achieved " + StoreKeys::achievement(a.nameAchievement));
    }

    // A world save, stamped, made by `how` (the O key, a call, getting out, the way to the menu).
    template <class Work>
    void saveWorld(const char* how, Work&& work) {
        const int n = ++worldStamp_;
        kill_test::stampWorld(n);
        write("world", how, fmt::format("saving {}", n), fmt::format("saved {}", n), work);
    }

    void drive() {
        engine::Engine& e = game_->engine;
        GameModeManager* gm = GameModeManager::instance;
        platform::VehicleController* car = kill_test::firstCar();
        seat(car);
        for (int round = 1; round <= kRoundsPerVisit; ++round) {
            kill_test::carryDownTheLane(e, car, 30);
            // Every other stretch ends with a save by the O key, in a frame of its own.
            if (round % 2 == 0)
                saveWorld("key", [&] {
                    game_->input.keyDown(engine::KeyCode::O);
                    e.step();
                    game_->input.keyUp(engine::KeyCode::O);
                });
            // A burst of saves back to back, so that a kill a moment after the first lands in
            // one; every third burst begins by getting out of the car.
            const bool getOut = car && round == 3;
            for (int b = 0; b < kBurst; ++b)
                saveWorld(getOut && b == 0 ? "exit" : "call", [&] {
                    if (getOut && b == 0) gm->ExitCar(); // getting out saves the world
                    else SaveItemManager::instance->SaveItems();
                });
            if (getOut) {
                e.step();
                seat(car);
            }
        }
        // Back to the menu, as the pause panel's Menu does: the world is saved on the way.
        saveWorld("menu", [] { EatManager::instance->BackToMenuScene(); });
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

} // namespace

float volumeOf(int m) { return 0.05f + 0.01f * static_cast<float>(m % 90); }
float sensitivityOf(int m) { return 1.0f + static_cast<float>(m % 19); }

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

void playUntilKilled(const std::string& dir, std::uint64_t seed, int fd, const KillPlan& plan) {
    Play(dir, seed, fd, plan).run();
}

} // namespace kill_soak
