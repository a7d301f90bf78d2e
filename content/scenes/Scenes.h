#pragma once
// The game's content: the three scenes in build order (0 loading, 1 "Menu", 2 game) and the
// asset folder's templates.
namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace content {

enum SceneIndex { kLoadingScene = 0, kMenuScene = 1, kGameScene = 2 };

// Registers the scenes and the asset folder on the engine; loading scene 0 starts the game.
void registerGame(engine::Engine& engine);

void buildLoadingScene(engine::Engine& engine);
void buildMenuScene(engine::Engine& engine);
void buildGameScene(engine::Engine& engine);
void registerAssets(engine::Engine& engine);
// The body, glass, lights and opening panels of car model `variant` on a bare car; its wheels
// come with its slots.
void dressCar(engine::GameObject* car, int variant);

} // namespace content
