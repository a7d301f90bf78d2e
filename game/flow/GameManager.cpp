/*
 * Applies both settings once, when the component starts.
 */
#include "game/flow/GameManager.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

void GameManager::start() {
    engine::Application::setTargetFrameRate(60);
    gameObject().dontDestroyOnLoad();
}
