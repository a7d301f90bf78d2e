/*
 * Writes the world to the settings store and puts it back, turning positions and placements into
 * text and checking them on the way in. SaveItems stores the player, odometer, meters and pooled
 * items, then hands over to SaveCars, which adds the cars and makes the single save() call.
 * GetSaveItems reads the same keys, while the routine GetSavedCars places the cars after the end
 * of the frame. Items and cars are keyed by their indices in the spawner's lists, so both
 * directions depend on the same list order. A save requested before the world is set up stays
 * pending, and update retries it each frame.
 */
#include "game/persistence/SaveItemManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/storage/SettingsStore.h"
#include "game/ads/AnalyticsManager.h"
#include "game/car/FuelTankItem.h"
#include "game/flow/GameModeManager.h"
#include "game/persistence/SaveCarParam.h"
#include "game/persistence/StoreKeys.h"
#include "game/persistence/StoredValues.h"
#include "game/survival/EatManager.h"
#include "game/world/SpawnItemsManager.h"
#include "platform/hud_kit/Odometer.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <optional>

SaveItemManager* SaveItemManager::instance = nullptr;

namespace {

// Empty pieces are kept, so the result has one piece more than there are separators: "a||b" gives
// "a", "" and "b", and an empty text gives one empty piece. The callers rely on this to check the
// count.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

// Three numbers separated by "|", or nothing.
std::optional<glm::vec3> threeNumbers(const std::string& text) {
    std::vector<std::string> parts = split(text, '|');
    // The count is exact: "1|2" and "1|2|3|4" are both refused, as is any text with a piece that
    // does not read as a number.
    if (parts.size() != 3) return std::nullopt;
    glm::vec3 v;
    for (int i = 0; i < 3; ++i) {
        auto n = engine::textToNumber(parts[static_cast<std::size_t>(i)]);
        if (!n) return std::nullopt;
        v[i] = *n;
    }
    return v;
}

engine::SettingsStore& store() { return engine::SettingsStore::shared(); }

// Gives null without a game mode manager, without a player, or once the player is destroyed. A
// non-null result therefore also means that GameModeManager::instance is set, which GetSaveItems
// relies on when it writes lasPos.
engine::GameObject* playerObject() {
    GameModeManager* gm = GameModeManager::instance;
    return gm && gm->player && !gm->player->isDestroyed() ? gm->player.get() : nullptr;
}

platform::Odometer* odometerWidget() {
    GameModeManager* gm = GameModeManager::instance;
    return gm ? gm->odometr.get() : nullptr;
}

// A fuel canister copy: its name starts with a lowercase f and it carries the canister.
FuelTankItem* canisterOf(engine::GameObject& item) {
    // The empty test must come first: front() on an empty string is undefined behaviour.
    if (item.name().empty() || item.name().front() != 'f') return nullptr;
    return item.getComponent<FuelTankItem>();
}

// Writes x|y|z at out (room for 3 numbers and 2 separators); returns the end.
char* writeJoined(glm::vec3 v, char* out) {
    // Each call continues where the last one ended. No terminating zero is added, so callers build
    // their string from the start and the returned end.
    out = engine::writeNumberText(v.x, out);
    *out++ = '|';
    out = engine::writeNumberText(v.y, out);
    *out++ = '|';
    return engine::writeNumberText(v.z, out);
}

constexpr std::size_t kJoinedMax = 3 * engine::kNumberTextMax + 2;

} // namespace

void SaveItemManager::awake() {
    instance = this;
    // Every car model registers on its first start, which comes in play: room for them all now.
    CarsForSave.reserve(64);
}

void SaveItemManager::onDestroy() {
    // Cleared only by the manager it points to: if another has already taken over in awake,
    // destroying the old one must not wipe the new pointer.
    if (instance == this) instance = nullptr;
}

std::string SaveItemManager::Vec3ToString(glm::vec3 pos) {
    char buf[kJoinedMax];
    return std::string(buf, writeJoined(pos, buf));
}

glm::vec3 SaveItemManager::StringToVec3(const std::string& pos) {
    // A piece that is not a number gives the zero vector as well: only a damaged store holds one.
    return threeNumbers(pos).value_or(glm::vec3(0.0f));
}

std::string SaveItemManager::TransformItemToString(const engine::Transform& item) {
    // Written straight into one buffer: the world save makes one of these per item and part.
    char buf[2 * kJoinedMax + 1];
    char* end = writeJoined(item.position(), buf);
    *end++ = '#';
    end = writeJoined(item.eulerAngles(), end);
    return std::string(buf, end);
}

bool SaveItemManager::InWorldReach(glm::vec3 pos) {
    constexpr float kReach = 1.0e5f;   // metres from the origin
    constexpr float kLowest = -10.0f;  // the floor of the under-ground rescue volume
    // The limits apply to each axis separately, so the area is a square: x and z of 90000 pass
    // together. A height of exactly -10 passes and -10.5 does not. A NaN coordinate fails too,
    // since comparisons with NaN are false.
    return std::abs(pos.x) <= kReach && std::abs(pos.z) <= kReach && pos.y >= kLowest && pos.y <= kReach;
}

bool SaveItemManager::DecodePlacement(const std::string& save, glm::vec3& pos, glm::vec3& euler, const std::string& key) {
    // Anything after a second "#" is ignored.
    std::vector<std::string> halves = split(save, '#');
    std::optional<glm::vec3> p, r;
    // A text with no "#" gives a single half, which leaves both results empty and falls into the
    // malformed case below.
    if (halves.size() >= 2) {
        p = threeNumbers(halves[0]);
        r = threeNumbers(halves[1]);
    }
    if (!p || !r) {
        engine::Log::error(key + ": the stored placement is malformed, not used");
        return false;
    }
    if (!InWorldReach(*p)) {
        engine::Log::error(key + ": the stored place is beyond the world's reach, not used");
        return false;
    }
    // The outputs are written only on success. Callers pass in uninitialised vectors, so they must
    // check the return value before reading them.
    pos = *p;
    euler = *r;
    return true;
}

bool SaveItemManager::StringToSetTransform(engine::Transform& item, const std::string& save, const std::string& key) {
    glm::vec3 pos, euler;
    if (!DecodePlacement(save, pos, euler, key)) {
        item.gameObject().setActive(false);
        return false;
    }
    item.setPosition(pos);
    item.setEulerAngles(euler);
    return true;
}

void SaveItemManager::update() {
    // The two branches exclude each other, so a key press in a frame with a pending save still
    // makes one call. SaveItems clears the pending flag itself once it goes through.
    if (engine::Input::getKeyDown(engine::KeyCode::O)) SaveItems();
    else if (savePending_) SaveItems();
}

bool SaveItemManager::WorldSetUp() {
    if (worldSetUp_) return true;
    const SpawnItemsManager* spawner = SpawnItemsManager::instance;
    if (!spawner || !spawner->Started()) return false;
    // Cars that are inactive or disabled are not waited for: a parked model has not run its setup
    // and would hold saves back indefinitely. Once this passes, the result is latched and a car
    // activated later does not undo it.
    for (const SaveCarParam* car : engine().findObjectsOfType<SaveCarParam>())
        if (car->isActiveAndEnabled() && !car->SetUp()) return false;
    worldSetUp_ = true;
    return true;
}

void SaveItemManager::SaveItems() {
    if (!WorldSetUp()) {
        // The flag is tested before it is set, so the message appears once per wait and not in
        // every frame that update retries.
        if (!savePending_) engine::Log::debug("Save waits for the world to be set up");
        savePending_ = true;
        return;
    }
    savePending_ = false;
    engine::SettingsStore& st = store();
    engine::GameObject* player = playerObject();
    const glm::vec3 from = player ? player->transform().position() : glm::vec3(0.0f);
    st.setString(StoreKeys::PlayerPos, Vec3ToString(from));

    const float current = odometerWidget() ? odometerWidget()->rawValue : 0.0f;
    if (st.hasKey(StoreKeys::Odometr)) {
        // The old reading has to be fetched before the new one overwrites it below. Going from 9.5
        // to 120 between two saves reports both 10 and 100; with no stored reading there is
        // nothing to compare and no event is sent.
        const float previous = st.getFloat(StoreKeys::Odometr);
        for (int m : odometrStatistic)
            if (previous < static_cast<float>(m) && current > static_cast<float>(m) && AnalyticsManager::instance)
                AnalyticsManager::instance->ReportEvent("LongDistance", "Distance2", std::to_string(m));
    }
    st.setFloat(StoreKeys::Odometr, current);

    if (EatManager* survival = EatManager::instance) {
        st.setFloat(StoreKeys::CurrentHealth, survival->currentHealth);
        st.setFloat(StoreKeys::CurrentDehydration, survival->currentDehydration);
    }

    int saved = 0;
    if (SpawnItemsManager* spawner = SpawnItemsManager::instance) {
        for (std::size_t r = 0; r < spawner->itemToSpawn.size(); ++r) {
            const std::vector<engine::GameObject*>& pool = spawner->itemToSpawn[r].poolPrefabs;
            for (std::size_t p = 0; p < pool.size(); ++p) {
                const std::string key = StoreKeys::item(static_cast<int>(r), static_cast<int>(p));
                engine::GameObject* copy = pool[p];
                const bool live = copy && !copy->isDestroyed() && copy->activeSelf();
                // The 0 for a copy that is not live is only a filler: the test below drops such a
                // copy before looking at the distance.
                const float d = live ? glm::distance(copy->transform().position(), from) : 0.0f;
                // A copy that is not saved again loses its key; one that is saved is written
                // once, over its old value.
                if (!live || d >= spawner->radius) {
                    // The radius itself is outside: with a radius of 50, a copy at 49.9 is saved
                    // and one at 50 loses its key.
                    st.deleteKey(key);
                    continue;
                }
                const std::string placement = TransformItemToString(copy->transform());
                st.setString(key, placement);
                char dist[engine::kNumberTextMax];
                engine::Log::debug({key, "  ", placement, " dist-", {dist, engine::writeNumberText(d, dist)}});
                ++saved;
                if (FuelTankItem* can = canisterOf(*copy))
                    st.setFloat(StoreKeys::itemFuel(static_cast<int>(r), static_cast<int>(p)),
                                engine::roundOneDecimal(can->currentVolume));
            }
        }
    }
    engine::Log::info("Saved items " + std::to_string(saved));
    // The items stay pending: SaveCars writes them to disk together with the cars.
    SaveCars();
}

void SaveItemManager::SaveCars() {
    engine::SettingsStore& st = store();
    SpawnItemsManager* spawner = SpawnItemsManager::instance;
    // Without a spawner there are no records to number the cars by, so the "Car" keys stay
    // untouched, but the values set by SaveItems are still saved below.
    if (spawner) {
        // Which records' cars are saved again; every other "Car" key goes.
        std::vector<bool> carSaved(spawner->CarsToSpawn.size(), false);
        engine::GameObject* player = playerObject();
        const glm::vec3 from = player ? player->transform().position() : glm::vec3(0.0f);
        for (const engine::Weak<SaveCarParam>& entry : CarsForSave) {
            SaveCarParam* save = entry.get();
            if (!save) continue;
            engine::GameObject& car = save->gameObject();
            if (car.isDestroyed() || !car.activeSelf()) continue;
            // Cars are kept out to twice the item radius: with a radius of 50, any car nearer than
            // 100.
            if (glm::distance(car.transform().position(), from) >= 2.0f * spawner->radius) continue;
            for (std::size_t k = 0; k < spawner->CarsToSpawn.size(); ++k) {
                // The car is matched to its record by object identity, and the record's index
                // becomes its key number. A car that no record points to is not written, nor are
                // its parts and fuel.
                if (spawner->CarsToSpawn[k].spawnedPrefab != &car) continue;
                carSaved[k] = true;
                const std::string placement = TransformItemToString(car.transform());
                st.setString(StoreKeys::car(static_cast<int>(k)), placement);
                save->SaveCarItems();
                engine::Log::debug({"Saved car ", save->CarNameInPrefs, " ", placement});
            }
        }
        // Runs after all cars have been visited, because only then is it known which records were
        // not saved again.
        for (std::size_t k = 0; k < carSaved.size(); ++k)
            if (!carSaved[k]) st.deleteKey(StoreKeys::car(static_cast<int>(k)));
    }
    // The one write of the whole world save: the deletions and every new value together.
    st.save();
}

void SaveItemManager::GetSaveItems() {
    startRoutine(GetSavedCars());
    engine::SettingsStore& st = store();
    engine::GameObject* player = playerObject();
    if (player && st.hasKey(StoreKeys::PlayerPos)) {
        // Parsed with threeNumbers and not StringToVec3, which would turn a damaged text into the
        // origin and hide it from the check below.
        const std::optional<glm::vec3> stored = threeNumbers(st.getString(StoreKeys::PlayerPos));
        const glm::vec3 at = stored.value_or(glm::vec3(0.0f));
        if (!stored) {
            engine::Log::error(std::string(StoreKeys::PlayerPos) + ": the stored place is malformed, the start used");
        } else if (InWorldReach(at)) {
            player->transform().setPosition(at);
            // The move back to the saved place is no distance travelled for the odometer.
            GameModeManager::instance->lasPos = glm::vec2(at.x, at.z);
        } else {
            engine::Log::error(std::string(StoreKeys::PlayerPos) + ": the stored place is beyond the world's reach, the start used");
        }
    }
    if (platform::Odometer* odometer = odometerWidget()) odometer->rawValue = StoredValues::odometer();
    if (EatManager* survival = EatManager::instance) {
        survival->currentHealth = StoredValues::health(survival->maxHealth);
        survival->currentDehydration = StoredValues::water(survival->maxDehydration);
    }

    int restored = 0;
    if (SpawnItemsManager* spawner = SpawnItemsManager::instance) {
        for (std::size_t r = 0; r < spawner->itemToSpawn.size(); ++r) {
            const std::vector<engine::GameObject*>& pool = spawner->itemToSpawn[r].poolPrefabs;
            for (std::size_t p = 0; p < pool.size(); ++p) {
                engine::GameObject* copy = pool[p];
                if (!copy || copy->isDestroyed()) continue;
                const std::string key = StoreKeys::item(static_cast<int>(r), static_cast<int>(p));
                if (st.hasKey(key)) {
                    const std::string text = st.getString(key);
                    engine::Log::debug({"get ", text});
                    // A malformed placement leaves the copy in its pool, inactive, rather
                    // than showing it at the pool's origin.
                    if (StringToSetTransform(copy->transform(), text, key)) {
                        // Activated only after it has been placed, so the copy never shows at its
                        // old position.
                        copy->setActive(true);
                        ++restored;
                    }
                }
                const std::string fuelKey = StoreKeys::itemFuel(static_cast<int>(r), static_cast<int>(p));
                FuelTankItem* can = canisterOf(*copy);
                if (can && st.hasKey(fuelKey)) {
                    engine::Log::debug("fuel");
                    can->currentVolume = StoredValues::canisterVolume(fuelKey, can->maxVolume, can->currentVolume);
                }
            }
        }
    }
    engine::Log::info("Get items " + std::to_string(restored));
}

engine::Routine SaveItemManager::GetSavedCars() {
    co_await engine::EndOfFrame{};
    // Looked up after the wait, so a spawner that went away in the meantime is not used.
    SpawnItemsManager* spawner = SpawnItemsManager::instance;
    if (!spawner) co_return;
    engine::SettingsStore& st = store();
    for (std::size_t k = 0; k < spawner->CarsToSpawn.size(); ++k) {
        const std::string key = StoreKeys::car(static_cast<int>(k));
        if (!st.hasKey(key)) continue;
        SpawnCarPrefab& record = spawner->CarsToSpawn[k];
        // A car model that the record already holds is reused; a new one is made only when there
        // is none or it has been destroyed.
        if (!record.spawnedPrefab || record.spawnedPrefab->isDestroyed()) {
            const engine::Template* t = engine().assets().load("Cars/" + record.prefabNameResources);
            // A missing template costs only this car: the loop goes on with the next record.
            if (!t) {
                engine::Log::error(key + ": no car template Cars/" + record.prefabNameResources + ", not restored");
                continue;
            }
            // Kept in the record so that SaveCars can later find this car by its pointer.
            record.spawnedPrefab = engine().instantiate(*t);
        }
        engine::Log::debug({"Get ", record.prefabNameResources});
        // The spawner parks every car model inactive at start-up: a restored car comes back
        // into play, unless its placement is malformed.
        if (StringToSetTransform(record.spawnedPrefab->transform(), st.getString(key), key))
            record.spawnedPrefab->setActive(true);
    }
}
