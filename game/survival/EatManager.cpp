#include "game/survival/EatManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/achievements/AchievementSystem.h"
#include "game/flow/GameModeManager.h"
#include "game/persistence/SaveItemManager.h"

EatManager* EatManager::instance = nullptr;

void EatManager::awake() { instance = this; }

void EatManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

void EatManager::Eating(EatItem*) {}

void EatManager::RestartGame() {}

void EatManager::BackToMenuScene() {
    if (SaveItemManager::instance) SaveItemManager::instance->SaveItems();
    if (GameModeManager::instance) GameModeManager::instance->ExitCar();
    engine().scenes().loadScene("Menu");
}

void EatManager::BackToMenuClear() {
    if (AchievementSystem::instance) AchievementSystem::instance->ClearAllSaves();
    engine::Time::setTimeScale(1.0f);
    engine().scenes().loadScene("Menu");
}
