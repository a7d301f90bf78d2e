#pragma once
// The sound of the place: the desert wind, heard quietly everywhere in the game scene.
namespace engine {
class Engine;
}

namespace content {

void buildAmbience(engine::Engine& e);

} // namespace content
