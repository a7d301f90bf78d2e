#pragma once
// A small roadside scene built in code (road, sand, crates, barrels, trees, a car, a sign, sun,
// sky and fog) so the window shows something real until the game's scenes exist. The bench and
// the window tests build on the same pieces.
namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace app {

// Camera tagged "MainCamera", the sun, and the road with its sand on both sides.
void buildDemoStage(engine::Engine& engine);
// The demo: the stage with a few props, a car and a sign with a 3D label.
void buildDemoScene(engine::Engine& engine);
// count props (crates, barrels, trees in a few colours) scattered along both road sides,
// placed the same way every time.
void buildPropField(engine::Engine& engine, int count);

} // namespace app
