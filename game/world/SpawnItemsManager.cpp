/*
 * Stocks the player's surroundings with items, car parts and cars by moving objects held in its
 * tables. start() builds the pools, restores or begins a world and launches the first search;
 * fixedUpdate() launches another once the player is far enough from lastPosPlayer. A search lets
 * nearby item points fill through SpawnItems() and rolls for cars at the end of the frame. Items
 * and parts are moved by place(), cars by SpawnCar() itself. The used flags keep a car location
 * from a second roll, and an active copy is recycled only from beyond the radius.
 */
#include "game/world/SpawnItemsManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/storage/SettingsStore.h"
#include "game/car/FuelTankItem.h"
#include "game/flow/GameModeManager.h"
#include "game/persistence/SaveItemManager.h"
#include "game/world/CarSpawnPoint.h"
#include "game/world/ItemRoll.h"
#include "game/world/ItemSpawner.h"
#include "game/world/SpawnItemPoint.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

SpawnItemsManager* SpawnItemsManager::instance = nullptr;

namespace {

constexpr float kWalkStep = 20.0f;  // metres on foot between searches
constexpr float kDriveStep = 50.0f; // metres in a car between searches
// When its row is rolled, an active car up to this many metres from the player stays where it is;
// only a farther one is moved.
constexpr float kCarKeepDistance = 700.0f;
// One reward may need several draws, since a draw can hit the empty value or a row whose copies
// are all active nearby.
constexpr int kRewardAttempts = 50;

engine::GameObject* playerObject() {
    return GameModeManager::instance ? GameModeManager::instance->player.get() : nullptr;
}

// The tables keep raw pointers to copies, cars and parts, so each is tested for null and
// destruction before it is moved.
bool live(const engine::GameObject* o) { return o && !o->isDestroyed(); }

// Canisters are named after their templates with a leading lowercase f.
FuelTankItem* canisterOf(engine::GameObject& item) {
    // The empty test must come first, as front() on an empty string is undefined.
    if (item.name().empty() || item.name().front() != 'f') return nullptr;
    return item.getComponent<FuelTankItem>();
}

// A fill between half and all of the canister, in tenths of a litre, ties to even.
void randomFill(FuelTankItem& can) {
    // For maxVolume 20 the draw runs from 100 to 200; a draw of 137.4 becomes 13.74 and is stored
    // as 13.7 litres.
    const float litres = engine::Random::range(5.0f * can.maxVolume, 10.0f * can.maxVolume) / 10.0f;
    can.currentVolume = engine::roundOneDecimal(litres);
}

// An integer in [0, sum * factor), the bound computed in single precision and truncated.
int drawBand(int sum, float factor) {
    return engine::Random::range(0, static_cast<int>(static_cast<float>(sum) * factor));
}

// The bound and the lookup must get the same table and rules, or the bands would not match the
// range drawn from.
ItemRoll drawRoll(const std::vector<SpawnItemsPrefab>& table, const ItemRollRules& rules) {
    return rollItem(engine::Random::range(0, itemDrawBound(table, rules)), table, rules);
}

} // namespace

void SpawnItemsManager::awake() { instance = this; }

void SpawnItemsManager::onDestroy() {
    // Another spawner may have taken over the pointer by now; it is cleared only if it is still
    // this one.
    if (instance == this) instance = nullptr;
}

glm::vec3 SpawnItemsManager::playerPosition() const {
    // Without a player the searches and distance tests are centred on the world's origin.
    engine::GameObject* p = playerObject();
    return p ? p->transform().position() : glm::vec3(0.0f);
}

void SpawnItemsManager::start() {
    engine::Log::debug({"start", std::to_string(itemToSpawn.size())});
    // The pools come first: a restored save addresses copies by (row, pool index).
    for (SpawnItemsPrefab& row : itemToSpawn) prewarmPool(transform(), row.prefab, row.pool, row.poolPrefabs);
    const bool saved = engine::SettingsStore::shared().hasKey("PlayerPos");
    // A saved world's items are put back by the world save; a new world gets its first car.
    if (!saved) FirstCarSpawn();
    // Every other car model is made here at start-up, parked inactive, so that nothing is
    // created during play: a car roll only moves and activates it.
    for (SpawnCarPrefab& row : CarsToSpawn) {
        // In a new world row 0 already holds the first car, which must not be made a second time.
        if (live(row.spawnedPrefab)) continue;
        if (const engine::Template* t = engine().assets().load("Cars/" + row.prefabNameResources)) {
            row.spawnedPrefab = engine().instantiate(*t);
            row.spawnedPrefab->setActive(false);
        }
    }
    engine::Log::debug({"Saved ", saved ? "True" : "False"});
    // The saved world comes back before the first search, which then runs around the restored
    // player; the saved cars follow at the end of this frame.
    if (saved && SaveItemManager::instance) SaveItemManager::instance->GetSaveItems();
    // Taken after the restore; an earlier value would make the first fixedUpdate() see the jump to
    // the saved position as distance travelled.
    lastPosPlayer = playerPosition();
    startRoutine(findObjects(saved));
    started_ = true;
}

void SpawnItemsManager::fixedUpdate() {
    engine::GameObject* p = playerObject();
    if (!live(p)) return;
    const glm::vec3 now = p->transform().position();
    // The player object is inactive while driving, which selects the longer step. The distance is
    // the straight line from the last search, so circling within 20 m on foot starts no new one.
    const float step = p->activeSelf() ? kWalkStep : kDriveStep;
    if (glm::distance(lastPosPlayer, now) > step) {
        lastPosPlayer = now;
        startRoutine(findObjects(false));
    }
}

#ifndef NDEBUG
void SpawnItemsManager::update() {
    if (engine::Input::getKeyDown(engine::KeyCode::L)) SpawnForReward();
}
#endif

engine::Routine SpawnItemsManager::findObjects(bool startSpawnSaved) {
    engine::Log::debug("Poisk");
    const glm::vec3 centre = playerPosition();
    engine::Physics::overlapSphere(centre, radius, found_, findItemLayer);
    for (engine::Collider* c : found_) {
        SpawnItemPoint* point = c->gameObject().getComponent<SpawnItemPoint>();
        if (!point) continue;
        // In restore mode the world save has already put the items back, so the point is only
        // marked and gets no second filling.
        if (startSpawnSaved) point->usedSpawn = true;
        else point->SpawnItems();
    }
    if (startSpawnSaved) {
        startSpawnSaved = false;
        for (SpawnPoint& p : spawnPoints) {
            // Marks the locations that SpawnCar() would otherwise roll after the wait, using the
            // same reach of twice the radius: 100 m at the default of 50. Farther ones stay free
            // for later searches.
            if (p.used || !p.position || glm::distance(p.position->position(), centre) >= 2.0f * radius) continue;
            const glm::vec3 at = p.position->position();
            engine::Log::debug({"Used - (", engine::numberToText(at.x), ", ", engine::numberToText(at.y), ", ",
                               engine::numberToText(at.z), ")"});
            p.used = true;
        }
    }
    // found_ is done with before the wait, so another search may refill it meanwhile. SpawnCar()
    // reads the player's position anew and does not depend on centre.
    co_await engine::EndOfFrame{};
    SpawnCar();
}

void SpawnItemsManager::place(engine::GameObject& item, glm::vec3 pos, bool fill) {
    // Moved before it is activated, so an inactive copy does not become active at its old place.
    item.transform().setPosition(pos);
    item.setActive(true);
    if (fill)
        if (FuelTankItem* can = canisterOf(item)) randomFill(*can);
}

bool SpawnItemsManager::placeFromRow(SpawnItemsPrefab& row, glm::vec3 pos, bool refillRecycled) {
    // An inactive copy is preferred at any distance, and a canister among them is always filled
    // afresh.
    for (engine::GameObject* copy : row.poolPrefabs)
        if (live(copy) && !copy->activeSelf()) {
            place(*copy, pos, true);
            return true;
        }
    engine::Log::debug("all used");
    const glm::vec3 from = playerPosition();
    for (engine::GameObject* copy : row.poolPrefabs) {
        if (!live(copy)) continue;
        const float d = glm::distance(copy->transform().position(), from);
        // The first copy beyond the radius in pool order is taken, not the farthest. One at
        // exactly the radius stays, and if all are that near the row places nothing.
        if (d <= radius) continue;
        engine::Log::debug({"find item, distanse -  ", engine::numberToText(d)});
        place(*copy, pos, refillRecycled);
        return true;
    }
    return false;
}

void SpawnItemsManager::SpawnItems(const std::vector<engine::Transform*>& positions) {
    engine::Log::debug({"First spawn ", std::to_string(positions.size()), " items"});
    for (engine::Transform* at : positions) {
        if (!at) continue;
        // Each position draws for itself. With weights summing to 100 the draw is 0 to 139: 0 to
        // 99 pick a row, 100 is empty, 101 to 115 give a part and 116 to 139 nothing.
        const ItemRoll roll = drawRoll(itemToSpawn, kRoadsideRoll);
        switch (roll.outcome) {
        case RollOutcome::AboveParts: engine::Log::debug("<color=red>ХМ ничего не выпало</color>"); break;
        case RollOutcome::Part:
            placeFarPart(at->position());
            engine::Log::debug("Деталь авто");
            break;
        case RollOutcome::Row:
            // The result is ignored: a row with no copy to spare leaves the position bare, without
            // a new draw. A recycled canister keeps the volume it had.
            placeFromRow(itemToSpawn[static_cast<std::size_t>(roll.row)], at->position(), false);
            break;
        case RollOutcome::Empty: break;
        }
    }
}

void SpawnItemsManager::placeFarPart(glm::vec3 pos) {
    // Only a part that lies far away and unused, in two tries at most.
    if (otherItems.empty()) return;
    const glm::vec3 from = playerPosition();
    for (int attempt = 0; attempt < 2; ++attempt) {
        engine::GameObject* part =
            otherItems[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(otherItems.size())))];
        // Stricter than the reward's test: the part must be inactive and also beyond the radius.
        // Both tries draw from the whole list, so they can hit the same part.
        if (live(part) && !part->activeSelf() && glm::distance(part->transform().position(), from) > radius) {
            place(*part, pos, false);
            return;
        }
    }
}

void SpawnItemsManager::FirstCarSpawn() {
    const engine::Template* t = engine().assets().load("Cars/" + firstNameCar);
    if (!t || CarsToSpawn.empty()) return;
    engine::GameObject* car = spawnFirst ? engine().instantiate(*t, spawnFirst->position(), spawnFirst->rotation())
                                         : engine().instantiate(*t);
    // Recorded in row 0 whatever model that row names, so later rolls of row 0 move this car.
    CarsToSpawn.front().spawnedPrefab = car;
}

void SpawnItemsManager::SpawnCar() {
    const glm::vec3 from = playerPosition();
    for (SpawnPoint& p : spawnPoints) {
        if (!p.position) continue;
        if (p.used || glm::distance(p.position->position(), from) >= 2.0f * radius) {
            if (p.used) engine::Log::debug("<color=green>Find disable SpawnCar</color>");
            continue;
        }
        engine::Log::debug("<color=green>Find SpawnCar</color>");
        int a = 0;
        for (const SpawnCarPrefab& row : CarsToSpawn) a += row.chanse;
        int b = drawBand(a, 2.0f);
        // Set before the outcome is known: a location whose roll gives nothing is used up as well.
        p.used = true;
        if (b > a) {
            engine::Log::debug("<color=yellow>ХМ ничего не выпало</color>");
            continue;
        }
        for (SpawnCarPrefab& row : CarsToSpawn) {
            // Weights 100 and 82 give a = 182 and draws of 0 to 363. Draw 150 leaves 50 after the
            // first row and picks the second; draw 182 runs off the end and places nothing;
            // anything above 182 was turned away before.
            if (b >= row.chanse) {
                b -= row.chanse;
                continue;
            }
            const glm::vec3 at = p.position->position();
            // Covers a car that start() could not load or that has been destroyed since: the load
            // is tried again here, and if it fails the location stays empty.
            if (!live(row.spawnedPrefab)) {
                engine::Log::debug({"<color=blue>", row.prefabNameResources, "</color>"});
                if (const engine::Template* t = engine().assets().load("Cars/" + row.prefabNameResources))
                    row.spawnedPrefab = engine().instantiate(*t, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            } else {
                engine::Log::debug({"<color=blue> Уже был спавн", row.prefabNameResources, "</color>"});
                engine::GameObject& car = *row.spawnedPrefab;
                // A car is a single object per row, so rolling it again moves it. One that is
                // active and within the keep distance is left alone, and the location gets
                // nothing.
                if (!car.activeSelf() || glm::distance(car.transform().position(), from) > kCarKeepDistance) {
                    car.transform().setPosition(at);
                    car.setActive(true);
                }
            }
            break;
        }
    }
}

void SpawnItemsManager::SpawnForReward() {
    engine::GameObject* p = playerObject();
    if (!live(p)) return;
    const engine::Transform& pt = p->transform();
    // Far enough ahead that it lands inside the view of a player looking straight ahead; nearer,
    // it falls below the bottom of the screen.
    constexpr float kAhead = 4.0f;
    const glm::vec3 drop = pt.position() + pt.forward() * kAhead + glm::vec3(0.0f, 1.4f, 0.0f);
    // Only rows with copies take part: the empty share that leaves most roadside rolls bare
    // would otherwise let a watched video give nothing.
    for (int attempt = 1; attempt <= kRewardAttempts; ++attempt) {
        engine::Log::debug({"Droping count ", std::to_string(attempt)});
        // Both factors of the reward rules are equal, so no draw lands above the parts' band. An
        // empty draw, or a row or part that cannot be placed, leads to the next attempt.
        const ItemRoll roll = drawRoll(itemToSpawn, kRewardRoll);
        bool placed = false;
        if (roll.outcome == RollOutcome::Row)
            placed = placeFromRow(itemToSpawn[static_cast<std::size_t>(roll.row)], drop, true);
        else if (roll.outcome == RollOutcome::Part)
            placed = placeRewardPart(drop, pt.position());
        if (placed) {
            engine::Log::info("Drop");
            return;
        }
    }
    engine::Log::info(" no Droping");
}

bool SpawnItemsManager::placeRewardPart(glm::vec3 drop, glm::vec3 from) {
    // Inactive at any distance, or loose and beyond the radius; a second try when the first
    // drawn part is not one.
    auto qualifies = [&](engine::GameObject* part) {
        return !part->activeSelf() ||
               (glm::distance(part->transform().position(), from) > radius && part->transform().parent() == nullptr);
    };
    const int n = static_cast<int>(otherItems.size());
    // The index is drawn before the list is known to have entries, so it may be used only inside
    // the n > 0 test.
    auto i = static_cast<std::size_t>(engine::Random::range(0, n));
    engine::Log::debug("Деталь авто 0");
    bool placed = false;
    if (n > 0) {
        engine::Log::debug("Деталь авто 1");
        if (live(otherItems[i])) {
            engine::Log::debug("Деталь авто 2");
            engine::GameObject* part = otherItems[i];
            if (qualifies(part)) {
                engine::Log::debug("Деталь авто 3");
            } else {
                // Reached only when the first part is live but does not qualify; a destroyed one
                // ends this call with false, and SpawnForReward() draws again.
                i = static_cast<std::size_t>(engine::Random::range(0, n));
                part = live(otherItems[i]) && qualifies(otherItems[i]) ? otherItems[i] : nullptr;
            }
            if (part) {
                place(*part, drop, false);
                placed = true;
            }
        }
    }
    engine::Log::debug("Деталь авто");
    return placed;
}

void SpawnItemsManager::ConnectAllItems() {
    // The combined order (food and drink, engines, wheels) is the item identity of the save.
    std::vector<SpawnItemsPrefab> all;
    // With 5 food rows and 3 engine rows the first wheel is row 8; one more food row would make it
    // row 9, and a save made before would then address the wrong item.
    all.reserve(itemToSpawnEat.size() + itemToSpawnEngines.size() + itemToSpawnWheels.size());
    for (const auto* table : {&itemToSpawnEat, &itemToSpawnEngines, &itemToSpawnWheels})
        all.insert(all.end(), table->begin(), table->end());
    itemToSpawn = std::move(all);
}

void SpawnItemsManager::GetAllPoint() {
    spawnItemsPoint = engine().findObjectsOfType<SpawnItemPoint>();
}

void SpawnItemsManager::GetAllCarsToSpawn() {
    // Weights follow the order in which the templates are listed. The seventh, at i = 6, computes
    // to -8, which max() raises to 1; cast directly to eight bits it would be 248.
    CarsToSpawn.clear();
    int i = 0;
    for (const engine::Template* t : engine().assets().loadAll("Cars/")) {
        engine::Log::debug(t->name);
        SpawnCarPrefab row;
        row.prefabNameResources = t->name;
        // 100, 82, 64, 46, 28, 10; the seventh car on keeps the least weight instead of wrapping.
        row.chanse = static_cast<std::uint8_t>(std::max(1, 100 - 18 * i));
        CarsToSpawn.push_back(row);
        ++i;
    }
}

void SpawnItemsManager::GetAllCarSpawn() {
    spawnPoints.clear();
    for (CarSpawnPoint* marker : engine().findObjectsOfType<CarSpawnPoint>()) {
        marker->gameObject().setParent(&gameObject());
        // The entry points at the marker's own transform, so the marker has to stay in the scene
        // as long as the entry is used.
        spawnPoints.push_back(SpawnPoint{&marker->transform(), false});
    }
}

void SpawnItemsManager::ClearAllPrefs() {
    engine::Log::info("DeletedPrefs");
    engine::SettingsStore& store = engine::SettingsStore::shared();
    // This also removes the PlayerPos key, so the next start() takes the path of a new world.
    store.deleteAll();
    store.save();
}
