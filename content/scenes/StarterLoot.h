#pragma once
// The loot a new world starts with: the parts on the verge past the first car and the food on
// the sand ahead. They are copies taken from the spawner's pools, so the world save keeps them
// like any other loot, and a continued world gets them back from its save instead of fresh ones.
#include "engine/core/Component.h"

#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace content {

class StarterLoot : public engine::Component {
public:
    struct Spot {
        std::string item; // the template's name: "engine_v6", "WaterBottle"
        glm::vec3 at;
        glm::vec3 euler; // degrees
    };
    std::vector<Spot> spots;

protected:
    void update() override;
};

} // namespace content
