#pragma once
// The first time the player, on foot, looks at the first car of a world, one line says what it
// lacks (an engine, a wheel, fuel), so that a new player knows what to look for along the road.
// Once per world: the stored-settings store remembers it until a new game.
#include "engine/core/Component.h"

#include <string>

namespace engine {
class GameObject;
}

class FirstCarHint : public engine::Component {
public:
    float lookRange = 25.0f; // metres from the eye

    // What the car lacks, as the hint's line; empty when it lacks nothing.
    static std::string Lacks(const engine::GameObject& car);

protected:
    void update() override;

private:
    bool done_ = false;
};
