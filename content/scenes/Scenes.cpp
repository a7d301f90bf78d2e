/*
 * Registers the assets, the food templates and the scene builders.
 */
#include "content/scenes/Scenes.h"

#include "content/scenes/FoodProps.h"
#include "engine/core/Engine.h"

namespace content {

void registerGame(engine::Engine& engine) {
    registerAssets(engine);
    registerFoodTemplates(engine);
    // These three calls must keep the order of SceneIndex.
    engine.scenes().addScene("Loading", buildLoadingScene);
    engine.scenes().addScene("Menu", buildMenuScene);
    engine.scenes().addScene("Game", buildGameScene);
}

} // namespace content
