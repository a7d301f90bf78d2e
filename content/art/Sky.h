#pragma once
// The desert afternoon: a warm low sun, ambient light, a dusty sky gradient and fog that fades
// the far ends of the world into the horizon haze.
namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace content {

// Sets the scene-wide render settings and creates the sun ("Sun", the main directional light).
engine::GameObject* buildSky(engine::Engine& engine);

} // namespace content
