/*
 * Marks a running world with values worked out from one save number n, and later checks stored
 * rows against the same formulas, so rows left by two different saves show as a mismatch. One half
 * acts on the live scene through its manager singletons: it stamps, reports, seats and moves. The
 * other half reads only a map of stored rows and returns the mismatches as text. The three small
 * formulas join the halves, so a change to one changes both what is stamped and what is expected.
 */
#include "tests/app/StampedWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/GameModeManager.h"
#include "game/persistence/SaveCarParam.h"
#include "game/persistence/SaveItemManager.h"
#include "game/persistence/StoreKeys.h"
#include "game/survival/EatManager.h"
#include "game/world/SpawnItemsManager.h"
#include "platform/hud_kit/Odometer.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/ChildProcess.h"

#include <cmath>
#include <fmt/format.h>
#include <sstream>
#include <unistd.h>

namespace kill_test {

// Runs from 40 to 89 and repeats every 50 saves: 49 gives 89, 50 gives 40 again. Neighbouring
// saves differ by at least 1, far above the 0.01 that near() allows.
float waterOf(int n) { return 40.0f + static_cast<float>(n % 50); }
// Neighbouring saves lie 7 degrees apart round the circle (51 gives 357, 52 gives 4), so the
// tolerance given to stampProblems has to stay below 7.
float headingOf(int n) { return static_cast<float>((n * 7) % 360); }
float fuelOf(int n) { return 1.0f + static_cast<float>(n % 40); }

// Needs the managers, the odometer and the player in place: none is checked for null here.
void stampWorld(int n) {
    GameModeManager::instance->odometr->rawValue = static_cast<float>(n);
    EatManager::instance->currentDehydration = waterOf(n);
    SpawnItemsManager* spawner = SpawnItemsManager::instance;
    const glm::vec3 player = GameModeManager::instance->player->transform().position();
    for (SpawnItemsPrefab& row : spawner->itemToSpawn)
        for (engine::GameObject* copy : row.poolPrefabs)
            // A margin: getting out of the car moves the player before the save measures.
            if (copy->activeSelf() && glm::distance(copy->transform().position(), player) < spawner->radius + 10.0f)
                copy->transform().setEulerAngles({0.0f, headingOf(n), 0.0f});
    // Cars are stamped at whatever distance, unlike the loose items above.
    for (SpawnCarPrefab& record : spawner->CarsToSpawn)
        if (record.spawnedPrefab)
            if (auto* car = record.spawnedPrefab->getComponent<platform::VehicleController>()) car->fuelLevel = fuelOf(n);
}

// _exit ends the child at once, without exit handlers or static destructors.
void sayRestored(int fd) {
    GameModeManager* gm = GameModeManager::instance;
    SpawnItemsManager* spawner = SpawnItemsManager::instance;
    if (!gm || !spawner || !SaveItemManager::instance || !EatManager::instance) _exit(4);
    int items = 0;
    for (SpawnItemsPrefab& row : spawner->itemToSpawn)
        for (engine::GameObject* copy : row.poolPrefabs) items += copy->activeSelf();
    testing_support::sendLine(fd, fmt::format("restored {} {} {}", gm->odometr->rawValue, EatManager::instance->currentDehydration, items));
    for (std::size_t k = 0; k < spawner->CarsToSpawn.size(); ++k)
        if (engine::GameObject* c = spawner->CarsToSpawn[k].spawnedPrefab)
            if (auto* save = c->getComponent<SaveCarParam>()) testing_support::sendLine(fd, fmt::format("car {} {}", k, save->CarNameInPrefs));
}

platform::VehicleController* firstCar() {
    SpawnItemsManager* spawner = SpawnItemsManager::instance;
    engine::GameObject* first = spawner->CarsToSpawn.empty() ? nullptr : spawner->CarsToSpawn[0].spawnedPrefab;
    return first && first->activeInHierarchy() ? first->getComponent<platform::VehicleController>() : nullptr;
}

// A kinematic body is not pushed by forces or gravity, so the positions set by carryDownTheLane
// hold.
void seatCarried(platform::VehicleController* car) {
    if (!car) return;
    GameModeManager::instance->SeatCar(car);
    if (auto* body = car->gameObject().getComponent<engine::Rigidbody>()) body->setKinematic(true);
}

void carryDownTheLane(engine::Engine& e, platform::VehicleController* car, int frames) {
    GameModeManager* gm = GameModeManager::instance;
    for (int f = 0; f < frames; ++f) {
        engine::Transform& moved = car ? car->transform() : gm->player->transform();
        glm::vec3 p = moved.position();
        // At 60 frames a second this is about 0.417 a frame, 25 after 60 frames. Only x is set; y
        // and z are read anew each time.
        moved.setPosition({p.x + 25.0f / 60.0f, p.y, p.z});
        e.step();
    }
}

// NaN compares false, so a stored NaN counts as a mismatch.
bool near(double a, double b, double tolerance) { return std::abs(a - b) <= tolerance; }

bool isCarRecordKey(const std::string& key) {
    return key.rfind("Car", 0) == 0 && key.size() > 3 && std::isdigit(static_cast<unsigned char>(key[3]));
}

namespace {

// Headings compared round the circle: 359.99 is near 0.
bool nearAngle(double a, double b, double degrees) {
    // For 357 and 4, d is 353 and the shorter way round is 7. A NaN heading fails the comparison,
    // so an item without a readable heading is reported.
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360.0 - d) <= degrees;
}

// The heading of a placement text ("x|y|z#pitch|heading|roll"); NaN where it has none.
double headingIn(const std::string& placement) {
    const auto half = placement.find('#');
    if (half == std::string::npos) return NAN;
    std::stringstream in(placement.substr(half + 1));
    std::string piece;
    std::vector<double> angles;
    while (std::getline(in, piece, '|')) angles.push_back(std::strtod(piece.c_str(), nullptr));
    return angles.size() == 3 ? angles[1] : NAN;
}

} // namespace

std::vector<std::string> stampProblems(const std::map<std::string, testing_support::StoredRow>& rows, int n,
                                       const std::map<int, std::string>& carNames, double degrees) {
    std::vector<std::string> problems;
    const auto water = rows.find(StoreKeys::CurrentDehydration);
    if (water == rows.end() || !near(water->second.number, waterOf(n)))
        problems.push_back(fmt::format("the water level is not that of world {}", n));
    for (const auto& [key, row] : rows) {
        if (key.rfind("itemID_", 0) == 0 && !nearAngle(headingIn(row.text), headingOf(n), degrees))
            problems.push_back(fmt::format("{} = {} is not an item of world {}", key, row.text, n));
        if (!isCarRecordKey(key)) continue;
        auto name = carNames.find(std::atoi(key.c_str() + 3));
        // A record whose car the caller did not name cannot be checked and is passed over.
        if (name == carNames.end()) continue;
        // Fuel is stored under the car's name, not its record number, hence the way through
        // carNames: "Car12" gives 12, then the name, then the fuel key.
        auto fuel = rows.find(StoreKeys::carFuel(name->second));
        if (fuel == rows.end() || !near(fuel->second.number, fuelOf(n)))
            problems.push_back(fmt::format("{} is stored without the fuel of world {}", key, n));
    }
    return problems;
}

} // namespace kill_test
