// The world save's stored values through the real restore: each input is a list of stored keys
// (the player's place, the odometer and meters, item placements and canister fuel, the "Car"
// records, each car's part placements and fuel) with values of any type and content, set in the
// settings store of a small scene (a player, two pools, two cars with two body parts each); then
// the world restore and each car's own restore run, a frame passes, and the world is saved and
// read back. Whatever the values, every place is finite and within the world's reach, the meters,
// the odometer, the tanks and the canisters are within their ranges, and every placement the
// save writes reads back. A text of the input is also read as the JSON arrays' object.
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/SettingsStore.h"
#include "fuzz/FuzzSupport.h"
#include "game/car/FuelTankItem.h"
#include "game/car/InterectableObjects.h"
#include "game/flow/GameModeManager.h"
#include "game/handling/DraggableRigidbody.h"
#include "game/handling/DraggableRigidbodyController.h"
#include "game/persistence/JsonUtilityArrays.h"
#include "game/persistence/SaveCarParam.h"
#include "game/persistence/SaveItemManager.h"
#include "game/persistence/StoreKeys.h"
#include "game/survival/EatManager.h"
#include "game/world/SpawnItemsManager.h"
#include "platform/hud_kit/Odometer.h"
#include "platform/vehicle/FixtureCar.h"
#include "platform/vehicle/VehicleController.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* kCarNames[] = {"1_j_car", "2_car"};

// The engine and its physics world last the run (Bullet's set-up is the costly part); each input
// gets a scene of its own in them.
struct World {
    engine::Engine e;
    engine::PhysicsWorld physics{e};
};

struct Scene {
    engine::Engine& e;
    GameModeManager* gm = nullptr;
    SpawnItemsManager* spawner = nullptr;
    SaveItemManager* saver = nullptr;
    EatManager* meters = nullptr;
    std::vector<SaveCarParam*> cars;
    std::vector<std::string> keys;

    explicit Scene(engine::Engine& engine) : e(engine) {
        engine::GameObject* ground = e.createObject("ground");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<engine::BoxCollider>()->setSize({400, 1, 400});
        engine::GameObject* managers = e.createObject("GamesManagers");
        gm = managers->addComponent<GameModeManager>();
        spawner = managers->addComponent<SpawnItemsManager>();
        saver = managers->addComponent<SaveItemManager>();
        meters = managers->addComponent<EatManager>();
        meters->dehydrationRate = 0.0f;
        gm->dragController = managers->addComponent<Grabbex::DraggableRigidbodyController>();
        gm->odometr = e.createObject("odometer")->addComponent<platform::Odometer>();
        gm->player = e.createObject("Player");
        gm->player_controller = e.createObject("PlayerController");
        for (const char* name : {"water", "fcan"}) {
            SpawnItemsPrefab row;
            for (int i = 0; i < 3; ++i) {
                engine::GameObject* copy = e.createObject(name, managers);
                if (name[0] == 'f') copy->addComponent<FuelTankItem>()->maxVolume = 20.0f;
                copy->setActive(false);
                row.poolPrefabs.push_back(copy);
            }
            spawner->itemToSpawn.push_back(row);
        }
        for (const char* name : kCarNames) car(name, 6.0f * static_cast<float>(cars.size()));
        e.stepFrames(3); // the spawner's first frame, then the cars' own set-up

        keys = {StoreKeys::PlayerPos, StoreKeys::Odometr, StoreKeys::CurrentHealth, StoreKeys::CurrentDehydration};
        for (int r = 0; r < 2; ++r)
            for (int p = 0; p < 3; ++p) {
                keys.push_back(StoreKeys::item(r, p));
                keys.push_back(StoreKeys::itemFuel(r, p));
            }
        for (int k = 0; k < 3; ++k) keys.push_back(StoreKeys::car(k));
        for (const char* name : kCarNames) {
            for (int n = 0; n < 2; ++n) keys.push_back(StoreKeys::carPart(name, n));
            keys.push_back(StoreKeys::carFuel(name));
        }
    }

    void car(const char* name, float x) {
        engine::GameObject* o = e.instantiate(platform::fixtureCarTemplate(), glm::vec3(x, 0.3f, 0), glm::quat(1, 0, 0, 0));
        o->setName(name);
        o->getComponent<platform::VehicleController>()->fuelCapacity = 40.0f;
        auto* save = o->addComponent<SaveCarParam>();
        save->CarNameInPrefs = name;
        for (float side : {-0.9f, 0.9f}) save->savedObjects.push_back(panel(*o, {side, 0.8f, 0}));
        SpawnCarPrefab record;
        record.prefabNameResources = name;
        record.spawnedPrefab = o;
        spawner->CarsToSpawn.push_back(record);
        cars.push_back(save);
    }

    // A hinged door whose board can be pulled off, as the cars' panels are.
    InterectableObjects* panel(engine::GameObject& car, glm::vec3 at) {
        engine::GameObject* slotObject = e.createObject("PanelSlot", &car);
        slotObject->setLayer(platform::VehicleController::kLayer);
        slotObject->transform().setLocalPosition(at);
        slotObject->addComponent<engine::BoxCollider>()->setSize({0.8f, 0.8f, 0.1f});
        engine::GameObject* part = e.createObject("Panel", slotObject);
        auto mesh = std::make_shared<engine::CollisionMesh>();
        for (int i = 0; i < 8; ++i)
            mesh->vertices.push_back(0.5f * glm::vec3(i & 1 ? 0.8f : -0.8f, i & 2 ? 0.8f : -0.8f, i & 4 ? 0.1f : -0.1f));
        auto* collider = part->addComponent<engine::MeshCollider>();
        collider->setMesh(mesh);
        collider->setConvex(true);
        collider->setEnabled(false);
        auto* rb = part->addComponent<engine::Rigidbody>();
        rb->setMass(10.0f);
        rb->setKinematic(true);
        part->addComponent<Grabbex::DraggableRigidbody>();
        auto* slot = slotObject->addComponent<InterectableObjects>();
        slot->interactCollider = collider;
        slot->interactRB = rb;
        return slot;
    }
};

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void checkPlace(const engine::GameObject& o, const char* what) {
    if (!o.activeInHierarchy()) return;
    const glm::vec3 p = o.transform().position();
    if (!finite(p) || !finite(o.transform().eulerAngles())) fuzz::fail(std::string(what) + ": a pose that is not finite");
    if (!SaveItemManager::InWorldReach(p)) fuzz::fail(std::string(what) + ": a place beyond the world's reach");
}

// The input, read as records: a key, a type, a value.
struct Reader {
    const std::uint8_t* data;
    std::size_t size, at = 0;
    bool more() const { return at < size; }
    std::uint8_t byte() { return at < size ? data[at++] : 0; }
    std::string text() {
        const std::size_t n = std::min<std::size_t>(byte(), size - at);
        std::string s(reinterpret_cast<const char*>(data + at), n);
        at += n;
        return s;
    }
    std::uint32_t word() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(byte()) << (8 * i);
        return v;
    }
};

// A seed: the records of a world save as the game writes it.
std::string record(int key, int type, const std::string& value) {
    std::string r{static_cast<char>(key), static_cast<char>(type)};
    if (type == 0) r += static_cast<char>(value.size());
    return r + value;
}
std::string floatBits(float f) {
    char b[4];
    std::memcpy(b, &f, 4);
    return std::string(b, 4);
}

// Sets the input's records in the store; returns the text of the last record past the world's
// keys (for the JSON arrays).
std::string storeRecords(Reader& in, const std::vector<std::string>& keys, engine::SettingsStore& store) {
    std::string json;
    while (in.more()) {
        const std::size_t index = in.byte();
        const int type = in.byte() % 4;
        if (index >= keys.size()) {
            json = in.text(); // any key past the world's: a text for the JSON arrays
            continue;
        }
        const std::string& key = keys[index];
        switch (type) {
        case 0: store.setString(key, in.text()); break;
        case 1: {
            const std::uint32_t bits = in.word();
            float f;
            std::memcpy(&f, &bits, 4);
            store.setFloat(key, f);
            break;
        }
        case 2: store.setInt(key, static_cast<std::int32_t>(in.word())); break;
        default: store.deleteKey(key); break;
        }
    }
    return json;
}

// Every place restored is finite and within reach, every meter, tank and canister in its range.
void checkRestored(Scene& s) {
    checkPlace(*s.gm->player, "the player");
    if (!std::isfinite(s.gm->odometr->rawValue) || s.gm->odometr->rawValue < 0.0f) fuzz::fail("the odometer is out of range");
    if (!(s.meters->currentHealth >= 0.0f && s.meters->currentHealth <= s.meters->maxHealth)) fuzz::fail("health out of range");
    if (!(s.meters->currentDehydration >= 0.0f && s.meters->currentDehydration <= s.meters->maxDehydration))
        fuzz::fail("water out of range");
    for (SpawnItemsPrefab& row : s.spawner->itemToSpawn)
        for (engine::GameObject* copy : row.poolPrefabs) {
            checkPlace(*copy, "an item");
            if (FuelTankItem* can = copy->getComponent<FuelTankItem>())
                if (!(can->currentVolume >= 0.0f && can->currentVolume <= can->maxVolume)) fuzz::fail("a canister out of range");
        }
    for (SaveCarParam* car : s.cars) {
        checkPlace(car->gameObject(), "a car");
        for (InterectableObjects* slot : car->savedObjects)
            if (slot && slot->interactCollider) checkPlace(slot->interactCollider->gameObject(), "a car part");
        auto* vehicle = car->gameObject().getComponent<platform::VehicleController>();
        if (!(vehicle->fuelLevel >= 0.0f && vehicle->fuelLevel <= vehicle->fuelCapacity)) fuzz::fail("a tank out of range");
    }
}

// What is restored saves and reads back: only what this save writes (a car it does not save
// keeps the part keys it was given).
void checkSavedReadsBack(Scene& s, engine::SettingsStore& store) {
    store.deleteAll();
    s.saver->SaveItems();
    const engine::SettingsStore& again = store;
    glm::vec3 pos, euler;
    for (const std::string& key : s.keys) {
        // The placements: every key but the meters, the odometer, the player's place and fuel.
        const bool placement = key.find("fuel") == std::string::npos && key.find('_') != std::string::npos;
        const bool isCar = key.rfind("Car", 0) == 0;
        if (!again.hasKey(key) || !(placement || isCar)) continue;
        if (!SaveItemManager::DecodePlacement(again.getString(key), pos, euler, key))
            fuzz::fail(key + " was saved as " + again.getString(key) + ", which does not read back");
    }
    if (!SaveItemManager::InWorldReach(SaveItemManager::StringToVec3(again.getString(StoreKeys::PlayerPos))))
        fuzz::fail("the player's place was saved beyond the world's reach");
}

// The JSON arrays: whatever reads back as numbers writes out and reads back the same.
void checkJsonArrays(const std::string& json) {
    for (const int v : JsonUtilityArrays::FromJson<int>(json)) (void)v;
    const std::vector<float> floats = JsonUtilityArrays::FromJson<float>(json);
    bool allFinite = true;
    for (float f : floats) allFinite = allFinite && std::isfinite(f);
    if (allFinite && JsonUtilityArrays::FromJson<float>(JsonUtilityArrays::ToJson(floats)) != floats)
        fuzz::fail("a JSON array did not read back");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    engine::Log::setStderrEnabled(false);
    engine::Application::setDataPath(fuzz::scratch());
    // Keys by their place in Scene::keys: 0 PlayerPos, 1 odometr, 2 health, 3 water, 4.. the
    // items (placement, fuel) row by row, 16.. Car0-2, 19.. the first car's parts and fuel.
    fuzz::seedCorpus(*argc, *argv,
                     {record(0, 0, "3|1|-2") + record(1, 1, floatBits(12.5f)) + record(2, 1, floatBits(80.0f)) +
                          record(3, 1, floatBits(60.0f)) + record(4, 0, "1|0.3|2#0|90|0") + record(10, 0, "2|0.3|1#0|45|0") +
                          record(11, 1, floatBits(7.5f)) + record(16, 0, "0|0.3|0#0|0|0") + record(19, 0, "-0.9|1.1|0#0|0|0") +
                          record(21, 1, floatBits(30.0f)) + record(17, 0, "6|0.3|0#0|180|0"),
                      record(0, 0, "1e39|0|0") + record(16, 0, "0|0|0#1e39|0|0") + record(11, 1, floatBits(NAN)),
                      record(19, 0, "5|-20|0#0|0|0") + record(2, 2, "\xff\xff\xff\xff") + record(16, 3, ""),
                      record(30, 0, R"({"Items":[1,2.5,-3]})")});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A new scene and an emptied store for every input, so that each one replays alone.
    engine::SettingsStore& store = engine::SettingsStore::shared();
    store.deleteAll();
    static World* world = new World();
    struct Teardown {
        engine::Engine& e;
        ~Teardown() { e.destroyAllObjects(); }
    } teardown{world->e};
    Scene s(world->e);
    s.gm->player->transform().setPosition({0, 1, -8});

    Reader in{data, size};
    const std::string json = storeRecords(in, s.keys, store);
    s.saver->GetSaveItems();
    for (SaveCarParam* car : s.cars) car->GetSaveItems();
    s.e.step(); // the saved cars come back at the end of the frame

    checkRestored(s);
    checkSavedReadsBack(s, store);
    checkJsonArrays(json);
    return 0;
}
