// The game played by the random-input bot (app/BotPlay) at fixed 1/60 s steps, with checks every
// game second while the game scene runs: the object count and the pools' sizes are those of the
// scene's first visit (outside what is made at its first use: the sound pool, which grows on
// demand, and the full-screen ads, at most one of each), every body and the player
// stand at a finite place within the world's reach, every tank and canister holds between
// nothing and its capacity, the meters are within their range, a joint to the hand holds only
// the body held, and the sound pool stays bounded. The resident memory is sampled too: after a
// warm-up its growth per game hour must stay under 1 MB in a build without AddressSanitizer
// (whose quarantine holds freed memory back) once the run is long enough to tell.
//
// BOT_SOAK_SECONDS (default 120) game seconds, BOT_SOAK_SEED (default 1); scripts/soak.sh runs a
// game hour.
#include "app/BotPlay.h"
#include "app/GameRuntime.h"

#include "content/scenes/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/SettingsStore.h"
#include "game/car/FuelTankItem.h"
#include "game/flow/GameModeManager.h"
#include "game/handling/DraggableRigidbody.h"
#include "game/handling/DraggableRigidbodyController.h"
#include "game/persistence/SaveItemManager.h"
#include "game/survival/EatManager.h"
#include "game/world/SpawnItemsManager.h"
#include "platform/secure_prefs/SecurePrefs.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/TempDir.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <cstdio>
#include <cstdlib>
#include <fmt/format.h>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ROADSIDE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ROADSIDE_ASAN 1
#endif
#endif

namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kSoundPoolBound = 64;     // sound objects at most: far above what plays at once
constexpr int kWarmUpSeconds = 600;     // before the memory's first sample in a long run

long envLong(const char* name, long def) {
    const char* v = std::getenv(name);
    return v && *v ? std::max(1L, std::atol(v)) : def;
}

double residentMb() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool isFullScreenAd(const engine::GameObject& o) {
    return o.transform().parent() == nullptr && (o.name() == "HouseRewardedVideoAd" || o.name() == "HouseInterstitialAd");
}

// Objects of the scene, less those made when first needed: the sound pool and its template (at
// the first sound), the car camera's own camera (the first time it is used in the scene) and the
// full-screen ads (at their first show; they outlive the scene and are counted on their own).
int countObjects(const engine::GameObject& o) {
    if (o.transform().parent() == nullptr && (o.name() == "audio_sources" || o.name() == "audio_source")) return 0;
    if (isFullScreenAd(o)) return 0;
    const engine::Transform* parent = o.transform().parent();
    if (parent && parent->gameObject().name() == "VehicleCamera" && o.name() == "Camera") return 0;
    int n = 1;
    for (const engine::Transform* c : o.transform().children()) n += countObjects(c->gameObject());
    return n;
}

// What stays the same in every visit of the game scene.
struct Census {
    int objects = 0;
    std::vector<std::size_t> pools;
    std::size_t cars = 0;
    bool operator==(const Census&) const = default;
    std::string text() const {
        std::string p;
        for (std::size_t s : pools) p += std::to_string(s) + " ";
        return fmt::format("{} objects, {} cars, pools {}", objects, cars, p);
    }
};

class Checks {
public:
    int checks = 0, breaks = 0, maxSounds = 0;
    float fastest = 0.0f;
    std::string fastestName;
    std::map<std::string, int> byKind; // breaks by invariant
    int leftTheWorld = 0;              // objects that went beyond the world's reach, each once a visit
    std::string first; // the first breaks, as lines

    void check(engine::Engine& e, bool ateThisFrame, int visit, int secondsInVisit) {
        ++checks;
        if (visit != visit_) gone_.clear();
        visit_ = visit;
        GameModeManager* gm = GameModeManager::instance;
        SpawnItemsManager* spawner = SpawnItemsManager::instance;
        EatManager* meters = EatManager::instance;
        if (!gm || !spawner || !meters) return;

        // The census, from the scene's third second on (its first frames restore and lay out).
        if (secondsInVisit >= 3) {
            Census now;
            for (const engine::GameObject* root : e.rootObjects()) now.objects += countObjects(*root);
            for (const SpawnItemsPrefab& row : spawner->itemToSpawn) now.pools.push_back(row.poolPrefabs.size());
            now.cars = spawner->CarsToSpawn.size();
            if (!census_) census_ = now;
            else if (!(now == *census_) && visit != lastBrokenVisit_) {
                // One line per visit: a count that changed stays changed.
                lastBrokenVisit_ = visit;
                fail("census", fmt::format("visit {}: {} where the first visit had {}", visit, now.text(), census_->text()));
            }
        }

        for (engine::Rigidbody* body : e.findObjectsOfType<engine::Rigidbody>()) {
            poseOf(body->gameObject(), "body");
            // The fastest loose thing (not a car, not a fitted part).
            const float speed = glm::length(body->velocity());
            if (!body->isKinematic() && body->gameObject().getComponent<Grabbex::DraggableRigidbody>() && speed > fastest) {
                fastest = speed;
                fastestName = fmt::format("{} at {} s", body->gameObject().name(), checks);
            }
        }
        for (engine::CharacterController* c : e.findObjectsOfType<engine::CharacterController>()) poseOf(c->gameObject(), "player");

        for (platform::VehicleController* car : e.findObjectsOfType<platform::VehicleController>())
            if (!(car->fuelLevel >= 0.0f && car->fuelLevel <= car->fuelCapacity))
                fail("fuel", fmt::format("{}: fuel {} of {}", car->gameObject().name(), car->fuelLevel, car->fuelCapacity));
        for (FuelTankItem* can : e.findObjectsOfType<FuelTankItem>())
            if (!(can->currentVolume >= 0.0f && can->currentVolume <= can->maxVolume))
                fail("fuel", fmt::format("{}: canister {} of {}", can->gameObject().name(), can->currentVolume, can->maxVolume));

        // Eating adds to the meters; the next frame clamps them.
        if (!ateThisFrame) {
            if (!(meters->currentHealth >= 0.0f && meters->currentHealth <= meters->maxHealth))
                fail("meters", fmt::format("health {} of {}", meters->currentHealth, meters->maxHealth));
            if (!(meters->currentDehydration >= 0.0f && meters->currentDehydration <= meters->maxDehydration))
                fail("meters", fmt::format("water {} of {}", meters->currentDehydration, meters->maxDehydration));
        }

        // A joint to the hand holds the body held, and only while it is held.
        Grabbex::DraggableRigidbodyController* hands = gm->dragController.get();
        const Grabbex::DraggableRigidbody* held = hands ? hands->HeldBody() : nullptr;
        int toHand = 0;
        for (engine::ConfigurableJoint* j : e.findObjectsOfType<engine::ConfigurableJoint>()) {
            engine::Rigidbody* other = j->connectedBody();
            if (!other || other->gameObject().name() != "Hand") continue;
            ++toHand;
            if (!held || &held->gameObject() != &j->gameObject())
                fail("joint", fmt::format("a joint ties {} to the hand, which holds {}", j->gameObject().name(),
                                 held ? held->gameObject().name() : std::string("nothing")));
        }
        if (toHand > 1) fail("joint", fmt::format("{} joints to the hand", toHand));

        // At most one of each full-screen ad, however often they show.
        int ads = 0;
        for (const engine::GameObject* root : e.rootObjects()) ads += isFullScreenAd(*root);
        if (ads > 2) fail("census", fmt::format("{} full-screen ads", ads));

        int sounds = 0;
        if (engine::GameObject* pool = e.find("audio_sources")) sounds = static_cast<int>(pool->transform().children().size());
        maxSounds = std::max(maxSounds, sounds);
        if (sounds > kSoundPoolBound) fail("sound pool", fmt::format("{} sound objects", sounds));
    }

private:
    void poseOf(const engine::GameObject& o, const char* what) {
        if (!o.activeInHierarchy()) return;
        const glm::vec3 p = o.transform().position();
        const glm::quat q = o.transform().rotation();
        if (!finite(p) || !std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z))
            fail("pose", fmt::format("{} {}: pose not finite", what, o.name()));
        else if (!SaveItemManager::InWorldReach(p)) {
            fail("pose", fmt::format("{} {} at {} {} {}: beyond the world", what, o.name(), p.x, p.y, p.z));
            if (gone_.insert(&o).second) ++leftTheWorld;
        }
    }
    void fail(const char* kind, const std::string& what) {
        ++byKind[kind];
        if (++breaks <= 20) first += "  " + what + "\n";
    }

    std::optional<Census> census_;
    std::set<const engine::GameObject*> gone_;
    int visit_ = -1;
    int lastBrokenVisit_ = -1;
};

// One soak: the bot plays `seconds` of game time from a fresh data folder.
struct Soak {
    Checks checks;
    int gameSeconds = 0, visits = 0;
    double rssStart = 0.0, rssStartAt = 0.0, rssEnd = 0.0;
    std::map<std::string, int> actions;

    double growthPerHour() const {
        const double hours = (gameSeconds - rssStartAt) / 3600.0;
        return hours > 0 ? (rssEnd - rssStart) / hours : 0.0;
    }
    void print() const {
        std::string done, kinds;
        for (const auto& [what, n] : actions) done += fmt::format(" {} {},", what, n);
        for (const auto& [kind, n] : checks.byKind) kinds += fmt::format(" {} {},", kind, n);
        std::printf("bot soak: %d game seconds (%.2f game hours), %d visits of the game scene, %d checks, %d invariant "
                    "breaks, at most %d sound objects, loose bodies at most %.1f m/s (%s); resident memory %.1f MB at "
                    "%.0f s, %.1f MB at the end: %.2f MB per game hour\nbot soak breaks by invariant:%s (%d objects left the world)\nbot soak actions:%s\n",
                    gameSeconds, gameSeconds / 3600.0, visits, checks.checks, checks.breaks, checks.maxSounds,
                    checks.fastest, checks.fastestName.c_str(), rssStart, rssStartAt, rssEnd, growthPerHour(), kinds.c_str(), checks.leftTheWorld,
                    done.c_str());
    }
};

Soak play(long seconds, std::uint64_t seed) {
    Soak soak;
    testing_support::TempDir dir;
    engine::Log::setStderrEnabled(false);
    // The process's stores open in this run's folder, so every run plays as it does alone.
    engine::SettingsStore::resetShared();
    platform::SecurePrefs::resetShared();
    app::RuntimeOptions o;
    o.dataDir = dir.path();
    // With an ad key: the house ads run (the banner, the timed interstitial, the rewarded videos
    // a revive needs).
    std::ofstream(dir.file("build.toml")) << "analytics_key = \"analytics-soak\"\nads_app_key = \""
                                          << std::string(48, 'a') << "\"\n";
    o.buildSettingsPath = dir.file("build.toml");
    o.seed = seed;
    app::GameRuntime game(o, nullptr);
    app::BotPlay bot(game, seed);

    int secondsInVisit = 0;
    bool inGame = false;
    const long warmUp = std::min<long>(kWarmUpSeconds, seconds / 6);
    int eaten = 0;
    for (long frame = 1; frame <= seconds * kFramesPerSecond; ++frame) {
        bot.step();
        const auto ate = bot.counts().find("drank or ate");
        const int nowEaten = ate == bot.counts().end() ? 0 : ate->second;
        const bool ateThisFrame = nowEaten != eaten;
        eaten = nowEaten;
        if (frame % kFramesPerSecond != 0) continue;
        ++soak.gameSeconds;
        if (soak.gameSeconds == warmUp) {
            soak.rssStart = residentMb();
            soak.rssStartAt = soak.gameSeconds;
        }
        const bool inScene = game.engine.scenes().activeBuildIndex() == content::kGameScene;
        if (inScene && !inGame) {
            ++soak.visits;
            secondsInVisit = 0;
        }
        inGame = inScene;
        if (!inScene) continue;
        ++secondsInVisit;
        soak.checks.check(game.engine, ateThisFrame, soak.visits, secondsInVisit);
    }
    soak.rssEnd = residentMb();
    soak.actions = bot.counts();
    return soak;
}

TEST(BotSoak, InvariantsHoldEveryGameSecond) {
    const Soak soak = play(envLong("BOT_SOAK_SECONDS", 120), static_cast<std::uint64_t>(envLong("BOT_SOAK_SEED", 1)));
    soak.print();
    EXPECT_EQ(soak.checks.breaks, 0) << soak.checks.first;
    EXPECT_GT(soak.visits, 0) << "the bot never reached the game scene";
#ifndef ROADSIDE_ASAN
    // An hour or more tells a leak from the allocator's settling.
    if (soak.gameSeconds >= 3600) {
        EXPECT_LT(soak.growthPerHour(), 1.0) << "resident memory grows by a megabyte or more per game hour";
    }
#endif
}

// Found by the soak: a small loose body the player walked onto was pressed into the ground and
// flung out of the world (seed 2: bread at 159 m/s at game second 2549). The walker now passes
// through light loose bodies (the character controller's tests show it in a small scene); this
// replays the seed that flung it. Half a minute of the plain build; the sanitizer build, ten times
// slower, leaves it to scripts/soak.sh, whose hour covers it.
TEST(BotSoak, ALooseBodyIsNeverFlungOutOfTheWorld) {
#ifdef ROADSIDE_ASAN
    GTEST_SKIP() << "too long under the sanitizers";
#endif
    const Soak soak = play(2600, 2);
    soak.print();
    EXPECT_LT(soak.checks.fastest, 30.0f) << soak.checks.fastestName;
    EXPECT_EQ(soak.checks.breaks, 0) << soak.checks.first;
}

} // namespace
