#include "game/world/SpawnItemsManager.h"

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"

SpawnItemsManager* SpawnItemsManager::instance = nullptr;

void SpawnItemsManager::awake() { instance = this; }

void SpawnItemsManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

void SpawnItemsManager::ClearAllPrefs() {
    engine::Log::info("DeletedPrefs");
    engine::SettingsStore& store = engine::SettingsStore::shared();
    store.deleteAll();
    store.save();
}

void SpawnItemsManager::SpawnForReward() {}
