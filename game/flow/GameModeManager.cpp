/*
 * Switches between walking and driving, keeps the road endless by jumping the player or the car
 * back along x, and counts the distance travelled. SeatCar() and ExitCar() swap the cameras, the
 * panels, the player object and myCar; whether the player object is active then decides if
 * update() runs relocateWalking() or driveHud(). Both call SkipLocation() before they shift the
 * player or the car, because it measures distances from the player's position before the jump.
 */
#include "game/flow/GameModeManager.h"

#include "game/achievements/CarTitle.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/achievements/AchievementElement.h"
#include "game/achievements/CarTitle.h"
#include "game/ads/AnalyticsManager.h"
#include "game/car/InterectableObjects.h"
#include "game/flow/UI_Manager.h"
#include "game/handling/DraggableRigidbodyController.h"
#include "game/persistence/SaveCarParam.h"
#include "game/persistence/SaveItemManager.h"
#include "game/persistence/StoreKeys.h"
#include "game/persistence/StoredValues.h"
#include "game/player/StriderMovement.h"
#include "game/world/SpawnItemPoint.h"
#include "game/world/SpawnItemsManager.h"
#include "platform/hud_kit/Odometer.h"
#include "platform/localization/Localization.h"
#include "platform/secure_prefs/SecurePrefs.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/virtual_input/VirtualInput.h"

#include <cmath>
#include <glm/geometric.hpp>

GameModeManager* GameModeManager::instance = nullptr;

namespace {

// Accepts null, so callers can pass references that were not set.
void setActive(engine::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

// Loose: no parent, or parented to the object that holds the managers and the pools.
bool isLoose(engine::GameObject& o) {
    // An object attached to anything else moves with its parent, and shifting it as well would
    // move it twice.
    engine::GameObject* p = o.parent();
    return !p || p->name() == "GamesManagers";
}

void shiftX(engine::Transform& t, float dx) {
    glm::vec3 p = t.position();
    p.x += dx;
    t.setPosition(p);
}

} // namespace

void GameModeManager::awake() { instance = this; }

void GameModeManager::onDestroy() {
    // A newer manager may have taken over the pointer by now, and it must not be cleared then.
    if (instance == this) instance = nullptr;
}

void GameModeManager::start() {
    if (odometr) odometr->rawValue = StoredValues::odometer();
    // Counting starts where the player stands, not at the origin: the way from (0, 0) to the
    // start was never travelled, and adding it at every load would creep the total up.
    if (player) {
        const glm::vec3 p = player->transform().position();
        lasPos = glm::vec2(p.x, p.z);
    }
}

void GameModeManager::SeatCar(platform::VehicleController* car) {
    if (!car) return;
    // Other code looks through m_camera, such as the ray of FirstCarHint, so it changes to the
    // car's view here and back to the walking view in ExitCar().
    if (dragController && vehicleCamera)
        dragController->m_camera = vehicleCamera->gameObject().getComponentInChildren<engine::Camera>(true);
    if (vehicleCamera) {
        vehicleCamera->target = car;
        vehicleCamera->mode = platform::VehicleCamera::Mode::FirstPerson;
        vehicleCamera->gameObject().setActive(true);
    }
    car->canControl = true;
    setActive(player_controller.get(), false);
    setActive(player.get(), false);
    if (player) {
        // As a child of the car the inactive player object still has a position that follows the
        // drive; SkipLocation() and fixedUpdate() read it.
        player->setParent(&car->transform());
        player->transform().setLocalPosition({0.0f, 0.5f, 0.0f});
    }
    myCar = car;
    if (UI_Manager::instance) {
        setActive(UI_Manager::instance->playerControllPanel, false);
        setActive(UI_Manager::instance->carControllPanel, true);
    }
    SaveCarParam* save = car->gameObject().getComponent<SaveCarParam>();
    if (save && !save->savedObjects.empty() && save->savedObjects[0]) save->savedObjects[0]->Interact();

    AchievementElement* element = car->gameObject().getComponent<AchievementElement>();
    // A missing key marks a car whose achievement is still open. The line and the event need a
    // UI_Manager, but the achievement is completed without one too.
    if (element && !platform::SecurePrefs::shared().hasKey(StoreKeys::achievement(element->nameAchievement))) {
        if (UI_Manager::instance) {
            UI_Manager::instance->startRoutine(UI_Manager::instance->OpenAchivments(
                platform::Localization::term("FoundCar") + " " + carTitle(car->gameObject().name()), 1.0f));
            if (AnalyticsManager::instance)
                AnalyticsManager::instance->ReportEvent("CarOpen", "CarName", save ? save->CarNameInPrefs : std::string());
        }
        element->CompleteAchievement();
    }
}

void GameModeManager::ExitCar() {
    // An inactive player object is the sign of driving, so a call made on foot changes nothing.
    if (!player || player->activeSelf() || !myCar) return;
    myCar->canControl = false;
    if (vehicleCamera) {
        vehicleCamera->target = nullptr;
        vehicleCamera->gameObject().setActive(false);
        vehicleCamera->gameObject().setParent(static_cast<engine::GameObject*>(nullptr));
    }
    engine::Transform& car = myCar->transform();
    player->setParent(static_cast<engine::GameObject*>(nullptr));
    // Places the player 1.5 units to the car's left and slightly raised, before the object is
    // activated: with the car at (10, 0, 0) and its right along +x, that is (8.5, 0.3, 0).
    player->transform().setPosition(car.position() - 1.5f * car.right() + 0.3f * glm::vec3(0, 1, 0));
    if (dragController && player_controller)
        dragController->m_camera = player_controller->getComponentInChildren<engine::Camera>(true);
    setActive(player_controller.get(), true);
    setActive(player.get(), true);
    myCar = nullptr;
    if (UI_Manager::instance) {
        setActive(UI_Manager::instance->playerControllPanel, true);
        setActive(UI_Manager::instance->carControllPanel, false);
    }
    // Saving comes last, when the player is detached, placed and active again and myCar is null.
    if (SaveItemManager::instance) SaveItemManager::instance->SaveItems();
}

void GameModeManager::ExitCar(platform::VehicleController*) {
    // The same guard as in ExitCar(), needed here because myCar is read before that call.
    if (!player || player->activeSelf() || !myCar) return;
    // The hint about the running engine means nothing in a car without one: it waits for the
    // first car left with an engine in it.
    const bool hasEngine = myCar->maxEngineTorque != 0.0f;
    // This clears myCar, which is why the engine was looked up first.
    ExitCar();
    engine::SettingsStore& store = engine::SettingsStore::shared();
    if (hasEngine && !store.hasKey(StoreKeys::ExitFirstCar)) {
        store.setInt(StoreKeys::ExitFirstCar, 1);
        store.save();
        // It names the key the player has: the pad's, the on-screen one or the keyboard's.
        const char* term = engine::Gamepad::inUse()      ? "WarningAboutEngineStopPad"
                           : engine::Input::touchScreen() ? "WarningAboutEngineStopTouch"
                                                          : "WarningAboutEngineStop";
        if (UI_Manager::instance)
            UI_Manager::instance->startRoutine(UI_Manager::instance->OpenAchivments(platform::Localization::term(term), 2.0f));
    }
}

void GameModeManager::update() {
    using engine::KeyCode;
    // The exit key is handled first: once it has cleared myCar, an engine key pressed in the same
    // frame does nothing.
    if (platform::VirtualInput::getKeyDown(KeyCode::F) && myCar) ExitCar(myCar.get());
    if (platform::VirtualInput::getKeyDown(KeyCode::I) && myCar) myCar->startOrStopEngine();
    if (player && player->activeSelf()) relocateWalking();
    else if (myCar) driveHud();
}

void GameModeManager::relocateWalking() {
    if (!startEndlees || !endEndlees) return;
    auto* movement = player->getComponent<StriderMovement>();
    auto move = [&](float dx) {
        SkipLocation(dx, true);
        // The movement component is off while the position is set from outside, and ends up
        // enabled whatever its state was before.
        if (movement) movement->setEnabled(false);
        shiftX(player->transform(), dx);
        if (movement) movement->setEnabled(true);
    };
    // With the start at 0 and distEndlees 100, x = -2 becomes 98. The next test reads the position
    // again, so the end must lie beyond the landing point, or the player would be sent straight
    // back.
    if (player->transform().position().x < startEndlees->position().x) move(distEndlees);
    if (player->transform().position().x > endEndlees->position().x) move(-distEndlees);
}

void GameModeManager::driveHud() {
    if (UI_Manager::instance && UI_Manager::instance->fuel) {
        UI_Manager* ui = UI_Manager::instance;
        float capacity = myCar->fuelCapacity;
        // A car with no capacity shows an empty gauge instead of dividing by zero. 30 of 40 gives
        // 0.75 and the text "75%"; the cast drops any fraction of a percent.
        ui->fuel->setValue(capacity != 0.0f ? myCar->fuelLevel / capacity : 0.0f);
        if (ui->fuelText) ui->fuelText->text = std::to_string(static_cast<int>(ui->fuel->value() * 100.0f)) + "%";
    }
    engine::Transform& car = myCar->transform();
    bool firstPerson = vehicleCamera && vehicleCamera->mode == platform::VehicleCamera::Mode::FirstPerson;
    auto move = [&](float dx) {
        SkipLocation(dx, false);
        shiftX(car, dx);
        // Outside first person the camera gets the same shift as the car, which keeps its offset
        // from the car across the jump.
        if (vehicleCamera && !firstPerson) shiftX(vehicleCamera->transform(), dx);
    };
    if (startEndlees && car.position().x < startEndlees->position().x) move(distEndlees);
    if (endEndlees && car.position().x > endEndlees->position().x) move(-distEndlees);
    // Set every frame, so it follows a maxEngineTorque that changes during the drive.
    if (UI_Manager::instance) setActive(UI_Manager::instance->StaertEngin, myCar->maxEngineTorque != 0.0f);
}

// Prepares the world for a jump of distTeleport: what is near the player comes along, what is far
// is deactivated, and the spawn points are freed. playerCheck is true on foot; when it is false
// the driven car is left out. The relocated callback runs first, even if there is no spawner or
// player.
void GameModeManager::SkipLocation(float distTeleport, bool playerCheck) {
    if (relocated) relocated(distTeleport);
    SpawnItemsManager* spawner = SpawnItemsManager::instance;
    if (!spawner || !player) return;
    const glm::vec3 origin = player->transform().position();
    const float radius = spawner->radius;
    auto dist = [&](engine::GameObject& o) { return glm::distance(o.transform().position(), origin); };

    for (SpawnItemsPrefab& row : spawner->itemToSpawn)
        for (engine::GameObject* copy : row.poolPrefabs) {
            if (!copy || copy->isDestroyed() || !copy->activeSelf()) continue;
            // Distance is tested before the parent, so a far copy is released even when it is
            // attached to something.
            if (dist(*copy) >= radius) copy->setActive(false);
            else if (isLoose(*copy)) shiftX(copy->transform(), distTeleport);
        }
    for (engine::GameObject* part : spawner->otherItems) {
        // Unlike the pooled copies above, an attached part is skipped entirely, near or far.
        if (!part || part->isDestroyed() || !part->activeSelf() || !isLoose(*part)) continue;
        if (dist(*part) >= radius) part->setActive(false);
        else shiftX(part->transform(), distTeleport);
    }
    // Cars near the player come along and far ones are released, in a car as on foot: a car
    // left standing would jump along the repeating road and, never released, could not be
    // rolled at the next roadside location. The driven car is shifted by the caller.
    engine::GameObject* driven = playerCheck || !myCar ? nullptr : &myCar->gameObject();
    for (SpawnCarPrefab& record : spawner->CarsToSpawn) {
        engine::GameObject* car = record.spawnedPrefab;
        if (!car || car->isDestroyed() || car == driven) continue;
        engine::Log::debug("Car");
        if (!car->activeSelf()) continue;
        // Cars have three times the reach of items: with a radius of 50, a car 140 away comes
        // along and one 150 away is deactivated.
        if (dist(*car) < 3.0f * radius) shiftX(car->transform(), distTeleport);
        else car->setActive(false);
    }
    // Clearing the marks makes every point available again for the stretch after the jump.
    for (SpawnPoint& p : spawner->spawnPoints) p.used = false;
    for (SpawnItemPoint* p : spawner->spawnItemsPoint)
        if (p) p->usedSpawn = false;
}

void GameModeManager::fixedUpdate() {
    if (!player) return;
    glm::vec3 p = player->transform().position();
    glm::vec2 now(p.x, p.z);
    float d = glm::distance(now, lasPos);
    // A step of 20 units or more counts as a jump, not as travel, so distEndlees has to be at
    // least 20 for relocations to stay out of the total. An ordinary step of 0.5 adds 0.005.
    // Height is ignored.
    if (d < 20.0f && odometr) odometr->rawValue += d * 0.01f;
    // Updated after a jump too, so that the next step is measured from the new place.
    lasPos = now;
}
