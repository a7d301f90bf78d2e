// Build index 2: the play-through. The managers under "GamesManagers", the HUD, the endless
// road, the first car, the player and the vehicle camera.
#include "content/art/RoadDressing.h"
#include "content/player/Climbables.h"
#include "content/player/PlayerTemplate.h"
#include "engine/ui/Canvas.h"
#include "content/scenes/AdOffers.h"
#include "content/scenes/Ambience.h"
#include "content/scenes/CarModels.h"
#include "content/scenes/CarParts.h"
#include "content/scenes/ControlIcons.h"
#include "content/scenes/Handling.h"
#include "content/scenes/HandlingProps.h"
#include "content/scenes/Hud.h"
#include "content/scenes/HudControls.h"
#include "content/scenes/PausePanel.h"
#include "content/scenes/NoticeBar.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/ShownWith.h"
#include "content/scenes/SurvivalHud.h"
#include "content/scenes/FoodProps.h"
#include "content/scenes/StarterLoot.h"
#include "content/scenes/World.h"
#include "content/scenes/WorldPopulation.h"
#include "game/player/Settings.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/flow/FirstCarHint.h"
#include "game/car/TiltSteering.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/ScreenshotController.h"
#include "game/flow/UI_Manager.h"
#include "game/handling/DraggableRigidbodyController.h"
#include "game/layout/HudLayout.h"
#include "game/persistence/SaveItemManager.h"
#include "game/persistence/SaveSystemManager.h"
#include "game/player/StriderMovement.h"
#include "game/survival/EatManager.h"
#include "platform/hud_kit/Odometer.h"
#include "game/world/SpawnItemsManager.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace content {
namespace {

platform::VehicleCamera* buildVehicleCamera(engine::Engine& e) {
    engine::GameObject* rig = e.createObject("VehicleCamera");
    auto* vcam = rig->addComponent<platform::VehicleCamera>();
    engine::GameObject* camObject = &vcam->cameraTransform().gameObject();
    auto* camera = camObject->addComponent<engine::Camera>();
    camera->fieldOfView = 65.0f;
    camera->nearClipPlane = 0.1f;
    camObject->setTag("MainCamera");
    camObject->addComponent<engine::AudioListener>();
    rig->setActive(false);
    return vcam;
}

} // namespace

void buildGameScene(engine::Engine& e) {
    // Each new scene dresses the road's stretches its own way; a seeded run repeats it.
    World world = buildWorld(e, engine::Random::next() | 1u);

    engine::GameObject* managers = e.createObject("GamesManagers");
    auto* gm = managers->addComponent<GameModeManager>();
    auto* spawner = managers->addComponent<SpawnItemsManager>();
    managers->addComponent<SaveItemManager>();
    managers->addComponent<SaveSystemManager>();
    auto* survival = managers->addComponent<EatManager>();
    managers->addComponent<ScreenshotController>();
    managers->addComponent<TiltSteering>();
    gm->dragController = managers->addComponent<Grabbex::DraggableRigidbodyController>();

    Hud hud = buildHud(e);
    gm->odometr = hud.odometer;
    gm->startEndlees = world.startMarker;
    gm->endEndlees = world.endMarker;
    gm->distEndlees = world.shift;
    gm->relocated = [dressing = world.dressing](float dx) { dressing->relocated(dx); };

    // Thirst at a quarter of the default rate: a full water level lasts 400 s (over 6 minutes of
    // walking and driving) and health as long again, so a player who never drinks dies in about
    // 13 minutes; a bottle (40) buys 160 s. Water is what makes the player stop along the road
    // (docs/balance.md). A new world starts full.
    survival->dehydrationRate = 0.25f;
    survival->currentHealth = survival->maxHealth;
    survival->currentDehydration = survival->maxDehydration;
    if (engine::GameObject* sun = e.find("Sun")) {
        survival->directionalLight = sun->getComponent<engine::Light>();
        survival->dayColor = survival->directionalLight->color; // well watered, the desert sun as it is
    }
    buildSurvivalHud(&hud.canvas->getComponent<engine::Canvas>()->safeArea()->gameObject(), *survival);

    // The spawner places the first car of a new world here on its first frame.
    engine::GameObject* spot = e.createObject("SpawnFirst");
    spot->transform().setPosition(world.firstCarSpot);
    spot->transform().setRotation(engine::math::euler(0, world.firstCarYaw, 0));
    spawner->spawnFirst = &spot->transform();
    spawner->firstNameCar = carModels().front().name;

    PlayerRig rig = buildPlayer(e, world.playerStart, world.playerYaw);
    showControlIcons(rig);
    gm->player = rig.body;
    populateWorld(e, *spawner, rig.body->transform());
    // The view with the walking camera; the on-screen walking controls follow the HUD's panel.
    gm->player_controller = rig.camera;
    hud.manager->playerControllPanel->addComponent<ShownWith>()->target = &rig.controls.canvas->gameObject();
    gm->dragController->m_camera = rig.camera->getComponent<engine::Camera>();
    gm->vehicleCamera = buildVehicleCamera(e);
    buildPausePanel(e, *rig.controls.settings);
    buildNoticeBar(e, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, kGameNoticeCentreY}, {kGameNoticeWidth, kGameNoticeHeight}});
    buildHandling(e, *gm->dragController, hud, rig);
    buildHandlingProps(e);
    // The aim reaches loose things and the cars' slots, not parts' empty places ("Ignore Raycast").
    gm->dragController->m_grabMask =
        engine::Layers::mask(engine::Layers::kDefault) | engine::Layers::mask(platform::VehicleController::kLayer);
    managers->addComponent<FirstCarHint>();
    auto* starter = managers->addComponent<StarterLoot>();
    addStarterParts(*starter, world);
    addStarterFood(*starter);
    buildAdOffers(&hud.canvas->getComponent<engine::Canvas>()->safeArea()->gameObject());
    // The player's touch layouts, from the first frame on.
    auto* layout = hud.canvas->addComponent<HudLayout>();
    for (HudMode mode : kHudModes) layout->plans[static_cast<int>(mode)] = hudPlan(mode);
    layout->roots = {hud.canvas, &rig.controls.canvas->gameObject()};
    layout->drivingPanel = hud.manager->carControllPanel;
    layout->canvas = hud.canvas->getComponent<engine::Canvas>();
    buildAmbience(e);
}

} // namespace content
