/*
 * Opens and closes the pause panel by keys or buttons and freezes game time meanwhile. update()
 * acts on one press by state: settings go back to the panel, an open panel resumes, otherwise the
 * pause opens. Open() and Resume() work as a pair around foundTimeScale_, and inSettings_ is true
 * only while open_ is.
 */
#include "game/flow/PauseMenu.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "game/flow/GameModeManager.h"
#include "game/persistence/SaveItemManager.h"
#include "game/survival/EatManager.h"

PauseMenu* PauseMenu::instance = nullptr;

void PauseMenu::awake() { instance = this; }

void PauseMenu::onDestroy() {
    // A newer menu may have taken the pointer in its own awake(); then it must stay.
    if (instance == this) instance = nullptr;
}

void PauseMenu::update() {
    // Settings opened from the panel and closed by their own button: back to the panel.
    if (inSettings_ && settingsPanel && !settingsPanel->activeSelf()) {
        inSettings_ = false;
        showPanel(true);
    }
    // The pad's Start pauses only the game in play: a video or a panel that has the pad keeps it.
    const bool start = engine::Gamepad::getButtonDown(engine::PadButton::Start) && (open_ || !engine::Gamepad::heldByUi());
    if (!engine::Input::getKeyDown(engine::KeyCode::Escape) && !start) return;
    if (inSettings_) {
        if (settingsPanel) settingsPanel->setActive(false);
        inSettings_ = false;
        showPanel(true);
    } else if (open_) {
        Resume();
    } else {
        Open();
    }
}

void PauseMenu::Open() {
    // A second call would store the 0 set below as the found scale, and Resume() would then leave
    // the game frozen.
    if (open_) return;
    open_ = true;
    foundTimeScale_ = engine::Time::timeScale();
    engine::Time::setTimeScale(0.0f);
    showPanel(true);
}

void PauseMenu::Resume() {
    if (!open_) return;
    if (inSettings_ && settingsPanel) settingsPanel->setActive(false);
    inSettings_ = false;
    open_ = false;
    showPanel(false);
    engine::Time::setTimeScale(foundTimeScale_);
}

void PauseMenu::OpenSettings() {
    if (!open_ || !settingsPanel) return;
    inSettings_ = true;
    showPanel(false);
    settingsPanel->setActive(true);
}

void PauseMenu::BackToMenu() {
    // Resuming first puts the time scale back before the scene is left; it does nothing when the
    // menu is not open.
    Resume();
    if (EatManager::instance) EatManager::instance->BackToMenuScene();
    else engine().scenes().loadScene("Menu");
}

void PauseMenu::Quit() {
    if (SaveItemManager::instance) SaveItemManager::instance->SaveItems();
    if (GameModeManager::instance) GameModeManager::instance->ExitCar();
    engine::Application::quit();
}

void PauseMenu::showPanel(bool on) {
    if (panel) panel->setActive(on);
}
