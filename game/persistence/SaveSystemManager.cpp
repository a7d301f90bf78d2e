/*
 * Publishes the manager through a static pointer for as long as it lives.
 */
#include "game/persistence/SaveSystemManager.h"

SaveSystemManager* SaveSystemManager::instance = nullptr;

void SaveSystemManager::awake() { instance = this; }

void SaveSystemManager::onDestroy() {
    if (instance == this) instance = nullptr;
}
