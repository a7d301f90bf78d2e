#pragma once
// The real game at a chosen screen size, walked to each screen a player sees: the menu (fresh
// or with a saved world), the game's HUD on foot (with the prompts, the notification and the
// look settings shown, the survival meters always) and at the wheel, the pause panel and its
// settings, and the game-over panel.
// Shared by the UI-tree test and the window test.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdMapController.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/PauseMenu.h"
#include "game/flow/UI_Manager.h"
#include "game/handling/DraggableRigidbodyController.h"
#include "game/player/Settings.h"
#include "game/survival/EatManager.h"
#include "platform/ads/HouseAdCopy.h"
#include "platform/ads/HouseBannerAd.h"
#include "platform/localization/Localization.h"
#include "platform/secure_prefs/SecurePrefs.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/GameRuntimeFixture.h"
#include "tests/support/GlWindow.h"
#include "tests/support/UiLayoutCheck.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace ui_shapes {

struct Shape {
    const char* name;
    int width, height;
};

// The common phone (20:9), a 19.5:9 phone, 16:9, a 4:3 tablet and a small 16:9 window.
inline const Shape kShapes[] = {
    {"Phone20by9", 2400, 1080}, {"Phone19by9", 2340, 1080}, {"Wide16by9", 1920, 1080},
    {"Tablet4by3", 2048, 1536}, {"Small16by9", 1280, 720},
};

class UiShapesFixture {
protected:
    // Starts the game at this screen size on the given graphics device (null: headless).
    void start(int width, int height, std::unique_ptr<engine::GraphicsDevice> device = nullptr) {
        game = testing_support::startGame(dir, {width, height}, std::move(device));
    }
    // The same in a GL window of that size (SDL's offscreen driver where there is no display).
    void startInWindow(int width, int height) {
        auto device = testing_support::openGlWindow({width, height}, testing_support::WindowPlace::DisplayIfAny);
        ASSERT_NE(device, nullptr) << "no GL window";
        start(width, height, std::move(device));
    }
    void stop() {
        testing_support::stopGame(game);
        platform::Localization::setLanguage("en");
    }
    engine::Engine& e() { return game->engine; }

    // The menu, through the loading scene the first time (it makes the found-car list's
    // achievements); with savedWorld the menu offers Continue and New game.
    void menu(bool savedWorld) {
        if (savedWorld) engine::SettingsStore::shared().setString("PlayerPos", "0,1,0");
        else engine::SettingsStore::shared().deleteKey("PlayerPos");
        if (e().scenes().activeBuildIndex() != 1) {
            ASSERT_TRUE(e().stepUntil([&] { return e().scenes().activeBuildIndex() == 1; }, 300)) << "no menu";
        }
        e().scenes().loadScene(1);
        e().stepFrames(3);
    }
    // The game scene on foot, its HUD prompts and the notification shown. They show only when
    // something is in reach or a notice runs; shown here so their places are checked.
    void walking() {
        engine::SettingsStore::shared().deleteKey("PlayerPos"); // a new world
        e().scenes().loadScene(2);
        e().stepFrames(5);
        UI_Manager* m = UI_Manager::instance;
        ASSERT_NE(m, nullptr);
        // The drag controller shows and hides them by what is aimed at: held still here.
        GameModeManager::instance->dragController->setEnabled(false);
        for (engine::GameObject* o : {m->getItem, m->interactWithItem, m->eatButton}) o->setActive(true);
        m->textAchivments->text = platform::Localization::term("WarningAboutEngineStop");
        m->AchivWindow->setAlpha(1.0f);
        e().step();
    }
    // The notification where it starts sliding in: 103 screen pixels above its resting place.
    void notificationAtTop() {
        engine::Transform& t = UI_Manager::instance->AchivWindow->transform();
        t.setPosition(t.position() + glm::vec3(0, 103, 0));
        e().step();
    }
    void notificationAtRest() {
        engine::Transform& t = UI_Manager::instance->AchivWindow->transform();
        t.setPosition(t.position() - glm::vec3(0, 103, 0));
        e().step();
    }
    void hideNotification() {
        UI_Manager::instance->AchivWindow->setAlpha(0.0f);
        e().step();
    }
    void controlsPanel(bool open) {
        auto* settings = e().find("LookSettings")->getComponentInChildren<Settings>(true);
        ASSERT_NE(settings, nullptr);
        if (settings->settingsField->activeSelf() != open) settings->EnableSettings();
        e().step();
    }
    // The pause panel, and its settings view in its place.
    void paused(bool open) {
        ASSERT_NE(PauseMenu::instance, nullptr);
        if (open) PauseMenu::instance->Open();
        else PauseMenu::instance->Resume();
        e().step();
    }
    void pauseSettings(bool open) {
        if (open) PauseMenu::instance->OpenSettings();
        else PauseMenu::instance->settingsPanel->setActive(false);
        e().stepFrames(2); // its first frame, then the panel back after a close
    }
    // At the wheel of the first car, its engine key shown. The notification is put away first,
    // so that the found-car notice slides in from where a fresh one starts.
    void driving() {
        hideNotification();
        GameModeManager* gm = GameModeManager::instance;
        ASSERT_NE(gm, nullptr);
        engine::GameObject* car = e().find("1_j_car");
        ASSERT_NE(car, nullptr);
        auto* controller = car->getComponent<platform::VehicleController>();
        controller->maxEngineTorque = 120.0f; // an engine fitted: the engine key shows
        gm->SeatCar(controller);
        e().stepFrames(2);
    }

    // The drop-ad button and the countdown window before a timed interstitial, shown together
    // (the pacing shows each on its own clock, so they may meet), with the house banner at the
    // top that the game shows all along.
    void adOffers(bool shown) {
        AdMapController* c = AdMapController::instance;
        ASSERT_NE(c, nullptr);
        c->dropAdButton->setActive(shown);
        c->adsTimerWindow->setActive(shown);
        showBanner(shown);
    }
    // The house banner alone, as the game shows it all along once the ad network has one.
    void showBanner(bool shown) {
        if (shown && !banner) {
            const platform::HouseAdCopy& copy = platform::houseAdCopy(platform::Localization::language());
            banner = &platform::HouseBannerAd::create(e(), copy, 0, [] {})->gameObject();
        } else if (!shown && banner) {
            e().destroy(banner);
            banner = nullptr;
        }
        e().step();
    }
    // The survival meters run out: the game-over panel over whatever screen was shown.
    void gameOver() {
        EatManager* m = EatManager::instance;
        ASSERT_NE(m, nullptr);
        m->currentHealth = 0.0f;
        m->currentDehydration = 0.0f;
        e().stepFrames(2);
        ASSERT_TRUE(m->IsGameOver());
    }
    void revive() {
        EatManager::instance->RestartGame();
        e().stepFrames(2);
    }

    // A modal screen: laid out, and nothing but its own controls takes a touch.
    void expectModal(const std::string& screen, const std::vector<std::string>& controls) {
        expectLaidOut(screen, controls);
        testing_support::UiLayoutResult r = testing_support::checkUiLayout(e());
        EXPECT_EQ(r.pressable.size(), controls.size()) << screen << ": only its controls take touches";
    }
    // The layout check, with the pressable elements the screen must have.
    void expectLaidOut(const std::string& screen, const std::vector<std::string>& mustHave) {
        testing_support::UiLayoutResult r = testing_support::checkUiLayout(e());
        std::string where = screen + " at " + std::to_string(engine::Application::screenWidth()) + "x" +
                            std::to_string(engine::Application::screenHeight());
        for (const std::string& p : r.problems) ADD_FAILURE() << where << ": " << p;
        for (const std::string& name : mustHave) EXPECT_TRUE(r.hasPressable(name)) << where << ": no " << name;
    }

    testing_support::TempDir dir;
    std::unique_ptr<app::GameRuntime> game;
    engine::GameObject* banner = nullptr; // the house banner while the ad offers show
};

// The pressable elements each screen must have.
using Names = std::vector<std::string>;
inline const Names kMenuFresh = {"PlayButton", "Community", "SoundSlider", "MuteToggle", "Low", "Medium", "High",
                                 "R100", "R75", "R50", "SensitivitySlider", "Viewport"};
inline const Names kMenuSaved = {"ContinueButton", "NewGame", "Community", "SensitivitySlider", "Viewport"};
inline const Names kWalking = {"LookArea", "Joystick", "RunField", "JumpButton", "CrouchButton", "ControlsButton",
                               "GetItem", "InteractWithItem", "EatButton", "BackToMenu"};
// The modal panels: only what is listed takes touches while they show (the cover closes them).
inline const Names kControlsPanel = {"LookSettingsCover", "ControlsPanel/Close", "ControlsPanel/LookSensitivity",
                                     "ControlsPanel/TurnSmoothing", "ControlsPanel/PitchSmoothing"};
inline const Names kPausePanel = {"Resume", "PauseSettings", "PauseMenuButton", "Quit"};
inline const Names kPauseSettings = {"PauseSettingsCover", "PauseSettingsPanel/Close", "SoundSlider", "MuteToggle",
                                     "Low", "Medium", "High", "R100", "R75", "R50",
                                     "PauseSettingsPanel/LookSensitivity", "PauseSettingsPanel/TurnSmoothing",
                                     "PauseSettingsPanel/PitchSmoothing"};
inline const Names kGameOver = {"ReviveButton", "GameOverMenu"};
inline const Names kDriving = {"SteerLeft", "SteerRight", "Brake", "Throttle", "ExitCar", "StartEngine", "BackToMenu"};
// The free-item offer and the house banner (the whole banner opens it).
inline const Names kAdOffers = {"DropAdButton", "Banner"};

} // namespace ui_shapes
