/*
 * Builds the scene that the walking and driving cases share and wires it into the game-mode
 * manager. A derived fixture has to call buildScene from its SetUp, since the pointers are null
 * until then. Frames run only when a case steps the engine, so positions and stored values can be
 * set before the manager first sees them. poolItem and carRecord then add objects to the spawner's
 * lists, which the manager goes through when a marker is crossed.
 */
#pragma once
// A small game scene for the game-mode manager: markers at x = -300 and +300 with a 300 m shift,
// a player with its controls, a spawner with pooled items, loose car parts and car records, and
// the HUD objects the manager switches.
#include "game/flow/GameModeManager.h"
#include "game/flow/UI_Manager.h"
#include "game/handling/DraggableRigidbodyController.h"
#include "game/persistence/SaveItemManager.h"
#include "game/player/StriderMovement.h"
#include "game/world/SpawnItemPoint.h"
#include "game/world/SpawnItemsManager.h"
#include "platform/hud_kit/Odometer.h"

#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/game/GameFixture.h"

namespace testing_support {

class GameModeFixture : public GameFixture {
protected:
    GameModeManager* gm = nullptr;
    SpawnItemsManager* spawner = nullptr;
    UI_Manager* ui = nullptr;
    engine::GameObject* managers = nullptr;
    engine::GameObject* player = nullptr;
    engine::GameObject* controls = nullptr;
    engine::Camera* walkCamera = nullptr;

    void buildScene() {
        managers = e.createObject("GamesManagers");
        gm = managers->addComponent<GameModeManager>();
        spawner = managers->addComponent<SpawnItemsManager>();
        managers->addComponent<SaveItemManager>();
        gm->dragController = managers->addComponent<Grabbex::DraggableRigidbodyController>();
        gm->startEndlees = &e.createObject("startEndlees")->transform();
        gm->startEndlees->setPosition({-300, 0, 0});
        gm->endEndlees = &e.createObject("endEndlees")->transform();
        gm->endEndlees->setPosition({300, 0, 0});
        // Equal to the distance from either marker to the origin, so a crossing ends near x = 0:
        // 300.25 becomes 0.25 and -300.5 becomes -0.5.
        gm->distEndlees = 300.0f;
        gm->odometr = e.createObject("odometer")->addComponent<platform::Odometer>();

        player = e.createObject("Player");
        player->addComponent<StriderMovement>();
        controls = e.createObject("PlayerController");
        // A child of the controls object, not of the player: moving controls moves the view used
        // for grabbing.
        walkCamera = e.createObject("Camera", controls)->addComponent<engine::Camera>();
        gm->player = player;
        gm->player_controller = controls;

        engine::GameObject* hud = e.createObject("HUD");
        ui = hud->addComponent<UI_Manager>();
        ui->playerControllPanel = e.createObject("PlayerPanel", hud);
        ui->carControllPanel = e.createObject("CarPanel", hud);
        // The HUD starts in its walking state: car panel and start button off, achievement window
        // fully transparent.
        ui->carControllPanel->setActive(false);
        ui->StaertEngin = e.createObject("StartEngine", hud);
        ui->StaertEngin->setActive(false);
        ui->fuel = e.createObject("Fuel", hud)->addComponent<engine::Slider>();
        ui->fuelText = e.createObject("FuelText", hud)->addComponent<engine::Text>();
        engine::GameObject* window = e.createObject("Window", hud);
        ui->AchivWindow = window->addComponent<engine::CanvasGroup>();
        ui->AchivWindow->setAlpha(0.0f);
        ui->textAchivments = e.createObject("Text", window)->addComponent<engine::Text>();
    }

    // A pooled copy under the managers' object, as the spawner makes them.
    engine::GameObject* poolItem(glm::vec3 pos) {
        // The first call creates entry 0 and later calls reuse it, so the copies of one case share
        // a single pool.
        if (spawner->itemToSpawn.empty()) spawner->itemToSpawn.emplace_back();
        // The parent matters: a copy under the managers' object counts as loose and is shifted or
        // returned to the pool, while one held by the player is left to move with its parent.
        engine::GameObject* copy = e.createObject("item", managers);
        copy->transform().setPosition(pos);
        spawner->itemToSpawn[0].poolPrefabs.push_back(copy);
        return copy;
    }
    engine::GameObject* carRecord(glm::vec3 pos) {
        engine::GameObject* car = e.createObject("car");
        car->transform().setPosition(pos);
        SpawnCarPrefab rec;
        rec.spawnedPrefab = car;
        // The list stores a copy of the record, so changes to rec after this point would be lost.
        // The returned object is the one the stored record points to.
        spawner->CarsToSpawn.push_back(rec);
        return car;
    }
};

} // namespace testing_support
