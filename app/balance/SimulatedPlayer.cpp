#include "app/balance/SimulatedPlayer.h"

#include "app/GameRuntime.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/car/CarDetail.h"
#include "game/car/FuelTankItem.h"
#include "game/flow/GameModeManager.h"
#include "game/player/StriderMovement.h"
#include "game/survival/EatItem.h"
#include "game/survival/EatManager.h"
#include "game/world/SpawnItemPoint.h"
#include "game/world/SpawnItemsManager.h"
#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace balance {

const char* strategyName(Strategy s) {
    switch (s) {
    case Strategy::Careless: return "careless";
    case Strategy::Typical: return "typical";
    case Strategy::Thorough: return "thorough";
    case Strategy::Survey: return "survey";
    }
    return "";
}

const char* endName(End e) {
    switch (e) {
    case End::Length: return "full length";
    case End::Thirst: return "thirst";
    case End::Fuel: return "fuel";
    case End::NoCar: return "no car";
    case End::Broken: return "broken";
    }
    return "";
}

namespace {

using glm::vec3;

constexpr float kSpeed = 25.0f;       // m/s, 90 km/h
constexpr float kDriveStep = 8.0f;    // metres a frame in the car: the spawner still rolls every 50 m
constexpr float kWalkStep = 2.5f;     // metres a frame on foot, where it rolls every 20 m
constexpr float kStopSeconds = 10.0f; // taking things at a stop, or fitting a part
constexpr float kStopReach = 15.0f;   // points farther from the player's way are passed by
constexpr float kSight = 50.0f;       // on foot the player sees what lies this near
constexpr float kStartArea = 30.0f;   // the loose things about the start, in plain view
constexpr float kWalkForFuel = 2000.0f;
constexpr float kPointReach = 4.0f;   // an item this near a point that has just rolled came from it

float flat(const vec3& a, const vec3& b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

int countObjects(const engine::GameObject& o) {
    int n = 1;
    for (const engine::Transform* c : o.transform().children()) n += countObjects(c->gameObject());
    return n;
}
int countObjects(const engine::Engine& e) {
    int n = 0;
    for (const engine::GameObject* r : e.rootObjects()) n += countObjects(*r);
    return n;
}

struct Food {
    float eat, water;
};

class Run {
public:
    Run(engine::Engine& e, Strategy s, std::uint64_t seed, double maxKm, RunResult& out)
        : e_(e), strategy_(s), maxMetres_(maxKm * 1000.0), r_(out), pick_(static_cast<std::uint32_t>(seed)) {}
    void play();

private:
    bool findScene();
    void snapshot();
    void afterFrame(float pathZ, bool carReady);
    void visit(SpawnItemPoint* point, const std::vector<engine::GameObject*>& there, float pathZ, bool carReady);
    void take(engine::GameObject* copy, bool carReady);
    bool wantsStop(float lateral);
    void pass(double seconds);
    void consume();
    void burn(double metres);
    void refuel();
    bool searchStart();
    void drive();
    bool strandedFindsFuel();
    void rewardDrops();
    bool dead() const { return strategy_ != Strategy::Survey && health_ <= 0.0f; }
    float tankLow() const { return 0.25f * car_->fuelCapacity; }

    engine::Engine& e_;
    Strategy strategy_;
    double maxMetres_;
    RunResult& r_;
    GameModeManager* gm_ = nullptr;
    SpawnItemsManager* spawner_ = nullptr;
    platform::VehicleController* car_ = nullptr;
    float walkSpeed_ = 0.0f;
    float laneZ_ = 0.0f; // the lane the first car stands in
    float rate_ = 0.0f, maxWater_ = 0.0f, maxHealth_ = 0.0f, water_ = 0.0f, health_ = 0.0f;
    std::vector<Food> food_;
    std::vector<float> cans_; // litres in each canister the player carries
    int engineTorque_ = 0;
    float wheelRadius_ = 0.0f;
    double driven_ = 0.0;
    std::mt19937 pick_;
    std::map<const engine::GameObject*, bool> wasActive_;
    std::map<const engine::GameObject*, vec3> lastAt_;
    std::map<const SpawnItemPoint*, bool> wasUsed_;
    std::vector<vec3> carAt_;
    std::map<std::string, int> kindIndex_;
};

bool Run::findScene() {
    gm_ = GameModeManager::instance;
    spawner_ = SpawnItemsManager::instance;
    EatManager* eat = EatManager::instance;
    if (!gm_ || !gm_->player || !spawner_ || !eat || spawner_->CarsToSpawn.empty() || !spawner_->CarsToSpawn[0].spawnedPrefab)
        return false;
    car_ = spawner_->CarsToSpawn[0].spawnedPrefab->getComponent<platform::VehicleController>();
    auto* legs = gm_->player->getComponent<StriderMovement>();
    if (!car_ || !legs) return false;
    walkSpeed_ = legs->WalkSpeed();
    laneZ_ = car_->transform().position().z;
    rate_ = eat->dehydrationRate;
    maxWater_ = eat->maxDehydration;
    maxHealth_ = eat->maxHealth;
    water_ = eat->currentDehydration;
    health_ = eat->currentHealth;
    // The run keeps the meters on its own clock; the manager's frame clock would lag behind it.
    eat->setEnabled(false);
    for (SpawnItemsPrefab& row : spawner_->itemToSpawn) {
        if (!row.prefab || r_.kinds >= RunResult::kMaxKinds || kindIndex_.count(row.prefab->name)) continue;
        std::snprintf(r_.kindName[r_.kinds], sizeof r_.kindName[0], "%s", row.prefab->name.c_str());
        kindIndex_[row.prefab->name] = r_.kinds++;
    }
    return true;
}

void Run::snapshot() {
    for (SpawnItemsPrefab& row : spawner_->itemToSpawn)
        for (engine::GameObject* c : row.poolPrefabs) {
            wasActive_[c] = c->activeSelf();
            lastAt_[c] = c->transform().position();
        }
    for (engine::GameObject* p : spawner_->otherItems) wasActive_[p] = p->activeSelf();
    for (const SpawnItemPoint* p : spawner_->spawnItemsPoint) wasUsed_[p] = p->usedSpawn;
    carAt_.clear();
    for (SpawnCarPrefab& row : spawner_->CarsToSpawn)
        carAt_.push_back(row.spawnedPrefab && row.spawnedPrefab->activeSelf() ? row.spawnedPrefab->transform().position() : vec3(1e9f));
}

// What the frame placed: the points that rolled, the copies placed or recycled onto them, the
// car parts and the cars. Then the stops at the points the strategy takes.
void Run::afterFrame(float pathZ, bool carReady) {
    std::vector<SpawnItemPoint*> rolled;
    for (SpawnItemPoint* p : spawner_->spawnItemsPoint) {
        if (p->usedSpawn && !wasUsed_[p]) rolled.push_back(p);
        wasUsed_[p] = p->usedSpawn;
    }
    std::vector<engine::GameObject*> placed;
    for (SpawnItemsPrefab& row : spawner_->itemToSpawn)
        for (engine::GameObject* c : row.poolPrefabs) {
            const bool now = c->activeSelf();
            const vec3 at = c->transform().position();
            // Placed from the pool, or recycled from far behind (a jump that is not the
            // relocation's shift).
            const float jump = glm::distance(at, lastAt_[c]);
            if (now && (!wasActive_[c] || (jump > 5.0f && std::abs(jump - gm_->distEndlees) > 1.0f))) {
                placed.push_back(c);
                ++r_.items;
                ++r_.kindCount[kindIndex_[c->name()]];
                if (auto* can = c->getComponent<FuelTankItem>()) r_.roadsideLitres += can->currentVolume;
            }
            wasActive_[c] = now;
            lastAt_[c] = at;
        }
    for (engine::GameObject* part : spawner_->otherItems) {
        const bool now = part->activeSelf();
        if (now && !wasActive_[part]) ++r_.carParts;
        wasActive_[part] = now;
    }
    for (std::size_t i = 1; i < spawner_->CarsToSpawn.size(); ++i) {
        engine::GameObject* c = spawner_->CarsToSpawn[i].spawnedPrefab;
        if (!c || !c->activeSelf()) {
            carAt_[i] = vec3(1e9f);
            continue;
        }
        // A placement moves a car by more than a relocation's shift in one frame, or brings it back.
        const vec3 at = c->transform().position();
        const float jump = glm::distance(at, carAt_[i]);
        if (carAt_[i].x > 1e8f || (jump > 1.0f && std::abs(jump - gm_->distEndlees) > 1.0f)) ++r_.cars;
        carAt_[i] = at;
    }
    if (strategy_ == Strategy::Survey) return;
    for (SpawnItemPoint* p : rolled) {
        std::vector<engine::GameObject*> there;
        for (engine::GameObject* c : placed)
            if (flat(c->transform().position(), p->transform().position()) < kPointReach) there.push_back(c);
        visit(p, there, pathZ, carReady);
    }
}

bool Run::wantsStop(float lateral) {
    if (strategy_ == Strategy::Careless || strategy_ == Strategy::Survey || lateral > kStopReach) return false;
    // One in three at random: the road repeats every few hundred metres, so a count would stop at
    // the same point of every repeat.
    return strategy_ == Strategy::Thorough || std::uniform_int_distribution<int>(0, 2)(pick_) == 0;
}

void Run::visit(SpawnItemPoint* point, const std::vector<engine::GameObject*>& there, float pathZ, bool carReady) {
    const float lateral = std::abs(point->transform().position().z - pathZ);
    if (!wantsStop(lateral)) return;
    ++r_.stops;
    pass(2.0 * lateral / walkSpeed_ + kStopSeconds);
    for (engine::GameObject* c : there) take(c, carReady);
    consume();
}

// What the player takes from a stop: food and water, canisters, and an engine or a wheel better
// than the car's (more torque, a bigger wheel); what it takes leaves the world.
void Run::take(engine::GameObject* copy, bool carReady) {
    if (!copy->activeSelf()) return;
    if (auto* item = copy->getComponent<EatItem>()) {
        food_.push_back({item->Eat, item->Water});
        r_.waterFound += item->Water;
    } else if (auto* can = copy->getComponent<FuelTankItem>()) {
        if (can->currentVolume <= 0.0f) return;
        cans_.push_back(can->currentVolume);
        r_.litresFound += can->currentVolume;
    } else if (auto* part = copy->getComponent<CarDetail>(); part && carReady) {
        if (part->detailType == DetailType::Engine && part->torque > engineTorque_) {
            engineTorque_ = part->torque;
            car_->maxEngineTorque = static_cast<float>(part->torque);
            car_->fuelConsumptionRate = part->FuelRashod;
            ++r_.engineSwaps;
        } else if (part->detailType == DetailType::Wheel && part->wheelRadius > wheelRadius_) {
            wheelRadius_ = part->wheelRadius;
            ++r_.wheelSwaps;
        } else {
            return;
        }
    } else {
        return;
    }
    copy->setActive(false);
}

// The meters on the simulated clock, as the survival manager runs them: water first, then health.
void Run::pass(double seconds) {
    r_.gameSeconds += seconds;
    if (strategy_ == Strategy::Survey) return;
    water_ -= rate_ * static_cast<float>(seconds);
    if (water_ < 0.0f) {
        health_ += water_;
        water_ = 0.0f;
    }
    health_ = std::max(health_, 0.0f);
    consume();
}

// Drinks while the water is under half and eats while health is, the best item first.
void Run::consume() {
    auto best = [&](float Food::*of) {
        auto it = std::max_element(food_.begin(), food_.end(), [&](const Food& a, const Food& b) { return a.*of < b.*of; });
        return it != food_.end() && (*it).*of > 0.0f ? it : food_.end();
    };
    for (;;) {
        auto it = water_ < 0.5f * maxWater_ ? best(&Food::water) : food_.end();
        if (it == food_.end() && health_ < 0.5f * maxHealth_ && health_ > 0.0f) it = best(&Food::eat);
        if (it == food_.end()) break;
        water_ = std::min(maxWater_, water_ + it->water);
        health_ = std::min(maxHealth_, health_ + it->eat);
        r_.waterDrunk += it->water;
        food_.erase(it);
    }
}

// The engine's own consumption at full load over this stretch at 90 km/h.
void Run::burn(double metres) {
    if (strategy_ == Strategy::Survey) return;
    const double litres = car_->fuelConsumptionRate / 10.0 * metres / kSpeed;
    const double burnt = std::min<double>(litres, car_->fuelLevel);
    car_->fuelLevel = static_cast<float>(car_->fuelLevel - burnt);
    r_.litresBurnt += burnt;
}

// Pours the carried canisters, fullest first, at the filler's rate, until the tank is full.
void Run::refuel() {
    std::sort(cans_.begin(), cans_.end(), std::greater<>());
    const double litresPerSecond = FuelTankItem::kPourStep / FuelTankItem::kPourStepSeconds;
    while (!cans_.empty() && car_->fuelLevel < car_->fuelCapacity - FuelTankItem::kPourStep) {
        const float litres = std::min(cans_.front(), car_->fuelCapacity - car_->fuelLevel);
        car_->fuelLevel += litres;
        cans_.front() -= litres;
        pass(litres / litresPerSecond);
        if (cans_.front() <= 0.0f) cans_.erase(cans_.begin());
    }
}

// On foot from the player's start along the verge until an engine and a wheel are in sight, then
// each fetched to the car; the player takes the loose food and cans about the start first, and
// stops at the roadside points it passes by its strategy.
bool Run::searchStart() {
    engine::Transform& body = gm_->player->transform();
    const vec3 start = body.position();
    const vec3 carAt = car_->transform().position();
    r_.nearestEngine = r_.nearestWheel = r_.nearestCan = r_.nearestWater = 1e9;
    float farthest = 0.0f;
    std::vector<engine::GameObject*> about;
    for (SpawnItemsPrefab& row : spawner_->itemToSpawn)
        for (engine::GameObject* c : row.poolPrefabs) {
            if (!c->activeSelf()) continue;
            const double d = flat(c->transform().position(), start);
            if (auto* part = c->getComponent<CarDetail>(); part && part->detailType == DetailType::Engine)
                r_.nearestEngine = std::min(r_.nearestEngine, d);
            else if (part && part->detailType == DetailType::Wheel)
                r_.nearestWheel = std::min(r_.nearestWheel, d);
            else if (c->getComponent<FuelTankItem>())
                r_.nearestCan = std::min(r_.nearestCan, d);
            else if (auto* item = c->getComponent<EatItem>(); item && item->Water > 0.0f)
                r_.nearestWater = std::min(r_.nearestWater, d);
            if (d < kStartArea && (c->getComponent<EatItem>() || c->getComponent<FuelTankItem>())) {
                about.push_back(c);
                farthest = std::max(farthest, static_cast<float>(d));
            }
        }
    if (strategy_ == Strategy::Typical || strategy_ == Strategy::Thorough) {
        ++r_.stops;
        pass(2.0 * farthest / walkSpeed_ + kStopSeconds);
        for (engine::GameObject* c : about) take(c, false);
    }

    engine::GameObject* engineBlock = nullptr;
    engine::GameObject* wheel = nullptr;
    vec3 at = start;
    float scouted = 0.0f;
    for (;;) {
        for (SpawnItemsPrefab& row : spawner_->itemToSpawn)
            for (engine::GameObject* c : row.poolPrefabs) {
                auto* part = c->getComponent<CarDetail>();
                if (!part || !c->activeSelf() || flat(c->transform().position(), at) > kSight) continue;
                if (part->detailType != DetailType::Engine && part->detailType != DetailType::Wheel) continue;
                engine::GameObject*& seen = part->detailType == DetailType::Engine ? engineBlock : wheel;
                if (!seen || flat(c->transform().position(), at) < flat(seen->transform().position(), at)) seen = c;
            }
        if (engineBlock && wheel) break;
        if (scouted >= kWalkForFuel || dead()) return false;
        at.x += kWalkStep;
        scouted += kWalkStep;
        body.setPosition(at);
        e_.step();
        pass(kWalkStep / walkSpeed_);
        afterFrame(start.z, false);
    }
    const vec3 a = engineBlock->transform().position(), b = wheel->transform().position();
    const float tour = std::min(flat(at, a) + flat(a, carAt) + flat(carAt, b) + flat(b, carAt),
                                flat(at, b) + flat(b, carAt) + flat(carAt, a) + flat(a, carAt));
    r_.walkToCar = scouted + tour;
    pass(tour / walkSpeed_ + 2.0 * kStopSeconds);
    auto* block = engineBlock->getComponent<CarDetail>();
    engineTorque_ = block->torque;
    car_->maxEngineTorque = static_cast<float>(block->torque);
    car_->fuelConsumptionRate = block->FuelRashod;
    wheelRadius_ = wheel->getComponent<CarDetail>()->wheelRadius;
    engineBlock->setActive(false);
    wheel->setActive(false);
    return !dead();
}

// With the tank dry the player walks on along the lane (the car stands behind) and stops by its
// strategy; a canister found within 2 km is carried back, poured, and the stretch driven again.
bool Run::strandedFindsFuel() {
    double walked = 0.0;
    while (walked < kWalkForFuel && !dead()) {
        const vec3 p = car_->transform().position();
        car_->transform().setPosition({p.x + 2.0f * kWalkStep, p.y, laneZ_});
        walked += 2.0 * kWalkStep;
        e_.step();
        pass(2.0 * kWalkStep / walkSpeed_);
        afterFrame(laneZ_, true);
        if (cans_.empty()) continue;
        pass(walked / walkSpeed_);
        refuel();
        burn(walked);
        pass(walked / kSpeed);
        driven_ += walked;
        return !dead();
    }
    return false; // given up: the run ends where the car ran dry
}

void Run::drive() {
    while (driven_ < maxMetres_) {
        const vec3 p = car_->transform().position();
        const double step = std::min<double>(kDriveStep, maxMetres_ - driven_);
        car_->transform().setPosition({p.x + static_cast<float>(step), p.y, laneZ_});
        driven_ += step;
        e_.step();
        pass(step / kSpeed);
        burn(step);
        afterFrame(laneZ_, true);
        if (dead()) {
            r_.end = End::Thirst;
            return;
        }
        if (strategy_ == Strategy::Survey) continue;
        if (car_->fuelLevel < tankLow() && !cans_.empty()) refuel();
        if (car_->fuelLevel <= 0.0f && !strandedFindsFuel()) {
            r_.end = dead() ? End::Thirst : End::Fuel;
            return;
        }
    }
    r_.end = End::Length;
}

// The loot ad draws from the same tables: how often its attempts all come to nothing. Each drop
// starts from empty pools, as the player's first drop in a fresh stretch would.
void Run::rewardDrops() {
    r_.emptyRewardDrops = 0;
    for (int i = 0; i < kRewardDrops; ++i) {
        for (SpawnItemsPrefab& row : spawner_->itemToSpawn)
            for (engine::GameObject* c : row.poolPrefabs) c->setActive(false);
        std::vector<std::pair<bool, vec3>> partsBefore;
        for (engine::GameObject* p : spawner_->otherItems) partsBefore.emplace_back(p->activeSelf(), p->transform().position());
        spawner_->SpawnForReward();
        bool placed = false;
        for (SpawnItemsPrefab& row : spawner_->itemToSpawn)
            for (engine::GameObject* c : row.poolPrefabs) placed = placed || c->activeSelf();
        // Or a car part brought to the player.
        for (std::size_t k = 0; k < spawner_->otherItems.size(); ++k) {
            engine::GameObject* p = spawner_->otherItems[k];
            placed = placed || p->activeSelf() != partsBefore[k].first || p->transform().position() != partsBefore[k].second;
        }
        r_.emptyRewardDrops += placed ? 0 : 1;
    }
}

void Run::play() {
    e_.scenes().loadScene(2);
    e_.stepFrames(10);
    if (!findScene()) {
        r_.end = End::Broken;
        return;
    }
    snapshot();
    if (strategy_ != Strategy::Survey && !searchStart()) {
        r_.end = dead() ? End::Thirst : End::NoCar;
        return;
    }
    gm_->SeatCar(car_);
    // The car is carried down the lane at a steady speed: the run measures the roadside and the
    // player, not driving.
    if (auto* body = car_->gameObject().getComponent<engine::Rigidbody>()) body->setKinematic(true);
    e_.stepFrames(2);
    // Nothing is created or destroyed from here on: every run checks it.
    const int objects = countObjects(e_);
    snapshot();
    drive();
    r_.km = driven_ / 1000.0;
    if (countObjects(e_) != objects) {
        std::fprintf(stderr, "object count changed during play: %d, was %d\n", countObjects(e_), objects);
        r_.end = End::Broken;
    }
    if (strategy_ == Strategy::Survey) rewardDrops();
}

} // namespace

RunResult playRun(Strategy strategy, std::uint64_t seed, double maxKm) {
    const auto began = std::chrono::steady_clock::now();
    RunResult result;
    result.strategy = strategy;
    result.seed = seed;
    engine::Log::setStderrEnabled(false);
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / fmt::format("roadside-balance-{}-{}-{}", strategyName(strategy), seed, maxKm);
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    {
        app::RuntimeOptions ro;
        ro.headless = true;
        ro.seed = seed;
        ro.dataDir = data.string();
        app::GameRuntime runtime(ro, nullptr);
        Run(runtime.engine, strategy, seed, maxKm, result).play();
    }
    std::filesystem::remove_all(data);
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return result;
}

} // namespace balance
